#pragma once

#include <sys/stat.h>

#include <QString>
#include <map>
#include <optional>

namespace vbrick {

enum class OutputKind { Journal, Csv, Picture };

// Where a run may write its outputs, checked before the run: a run of minutes should not end in a
// file it cannot write, and no output may destroy a file it was not meant for. That is the
// program file under any name (a hard or symbolic link too), the file the standard output with
// the journal goes to, another output of the same run, and a file holding something else than the
// runner's output of that kind, unless overwrite allows replacing it.
class OutputTargets {
public:
    OutputTargets(const QString& programPath, bool overwrite);

    // Throws spirit::ReadableError when the standard output goes into the program file.
    void checkStandardOutput() const;
    // Throws spirit::ReadableError, naming the option and the path, when path cannot be written
    // or must not be replaced.
    void check(const QString& option, const QString& path, OutputKind kind);

private:
    void claim(const QString& option, const QString& path, const QString& file);

    std::map<QString, QString> claimed_;  // the option by the file it writes
    std::optional<struct stat> program_;
    std::optional<struct stat> standardOutput_;
    bool overwrite_;
};

}  // namespace vbrick
