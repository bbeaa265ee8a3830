#pragma once

#include <QFile>
#include <QString>
#include <memory>

namespace vbrick {

// A text file the brick appends its journal to, one line at a time, each flushed at once so
// that a reader sees it even if the program ends abruptly.
class Journal {
public:
    // Opens path for appending; throws std::runtime_error with a German message when it cannot.
    explicit Journal(const QString& path);

    // The journal that KIWA_BRICK_JOURNAL names, or none when the variable is unset or empty.
    static std::unique_ptr<Journal> fromEnvironment();

    // Throws std::runtime_error when the line cannot be written.
    void append(const QString& line);

private:
    QFile file_;
};

}  // namespace vbrick
