#pragma once

#include <QString>

namespace vbrick {

// The failures of a run's outputs: each is told on the error output when it happens, and any of
// them gives the run the status kOutputFailed.
class OutputFailures {
public:
    void report(const QString& message);
    bool any() const { return failed_; }

private:
    bool failed_ = false;
};

// The standard output, which carries the journal and the summary. A write that fails there, a
// full disk behind a redirection, is an output failure like any other, told once.
class StandardOutput {
public:
    explicit StandardOutput(OutputFailures& failures) : failures_(failures) {}

    void print(const QString& text);
    // Writes what is buffered through, so that it stands before a message on the error output.
    void flush();
    // The close is checked too: some file systems tell of a lost write only then.
    void close();

private:
    void failed(int errorNumber);

    OutputFailures& failures_;
    bool told_ = false;
};

}  // namespace vbrick
