#pragma once

#include <QString>
#include <memory>

#include "sim/RecordFile.h"

namespace vbrick {

// A text file the brick appends its journal to, one line at a time, each flushed at once so
// that a reader sees it even if the program ends abruptly. A line that cannot be written ends
// the journal, reported once to the failure handler; the file keeps whole lines only.
class Journal {
public:
    // Opens path for appending; throws spirit::ReadableError with a German message when it cannot,
    // or when path is neither a regular file nor a device: a FIFO, a socket, a folder.
    explicit Journal(const QString& path);

    // The journal that KIWA_BRICK_JOURNAL names, or none when the variable is unset or empty.
    static std::unique_ptr<Journal> fromEnvironment();

    void setFailureHandler(RecordFile::FailureHandler handler);
    void append(const QString& line);

private:
    RecordFile file_;
};

}  // namespace vbrick
