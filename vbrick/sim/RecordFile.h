#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace vbrick {

// A file that keeps a record of what the brick did: its journal, its sounds. Writing the record
// is the recorder's business, not the brick's: a write that fails stops the record for good, cuts
// the file back to its last whole record and reports the failure once, in words a person reads;
// the brick goes on as if nothing happened.
//
// The record goes to a regular file or to a device such as /dev/null. Anything else is refused
// at once: a FIFO would hold up the program until someone reads it, a socket or a folder takes
// no writes.
class RecordFile {
public:
    using FailureHandler = std::function<void(const QString& message)>;
    enum class Mode { Append, Truncate };

    // Opens the file, emptied or for appending; throws spirit::ReadableError with a German message
    // when it cannot. what names the record in messages ("Das Journal").
    RecordFile(const QString& path, Mode mode, const QString& what);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Told once, at the first failure; of one that came before, as soon as it is set.
    void setFailureHandler(FailureHandler handler);
    bool writing() const { return fd_ >= 0; }
    // A device grows without end and keeps nothing to write over.
    bool isDevice() const { return device_; }

    // Appends one whole record after zerosBefore zero bytes; nothing once a write has failed.
    // On a regular file the zeros are a hole that takes neither memory nor disk space.
    void append(const QByteArray& record, qint64 zerosBefore = 0);
    // Writes over bytes already in a file opened emptied, as a header's sizes; nothing on a
    // device.
    void overwrite(qint64 offset, const QByteArray& bytes);
    // Closes this file and goes on in a new one at path, opened as this one was. A new file that
    // cannot be opened ends the record as a failed write does.
    void continueIn(const QString& path);

private:
    void fail(int errorNumber, std::optional<qint64> wholeSize);
    void report(const QString& message);

    QString path_;
    Mode mode_;
    QString what_;
    int fd_ = -1;
    bool device_ = false;
    FailureHandler failureHandler_;
    QString unreported_;
};

}  // namespace vbrick
