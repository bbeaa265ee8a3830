#pragma once

#include <QFile>
#include <QString>
#include <functional>

namespace vbrick {

// A file that keeps a record of what the brick did: its journal, its sounds. Writing the record
// is the recorder's business, not the brick's: a write that fails stops the record for good, cuts
// the file back to its last whole record and reports the failure once, in words a person reads;
// the brick goes on as if nothing happened.
class RecordFile {
public:
    using FailureHandler = std::function<void(const QString& message)>;

    // Opens the file, emptied or for appending; throws spirit::ReadableError with a German message
    // when it cannot. what names the record in messages ("Das Journal").
    RecordFile(const QString& path, QIODevice::OpenMode mode, const QString& what);

    // Told once, at the first failure. Without one, the failure passes silently.
    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
    bool writing() const { return writing_; }

    // Appends one whole record; nothing once a write has failed.
    void append(const QByteArray& record);
    // Writes over bytes already in the file, as a header's sizes.
    void overwrite(qint64 offset, const QByteArray& bytes);
    // Writes what was appended through to the file.
    void flush();

private:
    void fail(qint64 wholeSize);

    QFile file_;
    QString what_;
    FailureHandler failureHandler_;
    bool writing_ = true;
};

}  // namespace vbrick
