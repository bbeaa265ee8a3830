#include "sim/RecordFile.h"

#include "ReadableError.h"

namespace vbrick {

RecordFile::RecordFile(const QString& path, QIODevice::OpenMode mode, const QString& what)
    : file_(path), what_(what) {
    // Unbuffered: a write that fails leaves nothing behind to be written again later.
    if (!file_.open(mode | QIODevice::Unbuffered)) {
        throw spirit::ReadableError(
            QStringLiteral("%1 „%2“ lässt sich nicht zum Schreiben öffnen: %3")
                .arg(what_, path, file_.errorString())
                .toStdString());
    }
}

void RecordFile::append(const QByteArray& record) {
    if (!writing_) return;
    // Written and flushed in one go, so that a failure is seen at the record it cut.
    const qint64 wholeSize = file_.size();
    const bool atEnd = file_.isSequential() || file_.seek(wholeSize);
    if (!atEnd || file_.write(record) != record.size() || !file_.flush()) fail(wholeSize);
}

void RecordFile::overwrite(qint64 offset, const QByteArray& bytes) {
    if (!writing_) return;
    const qint64 wholeSize = file_.size();
    if (!file_.seek(offset) || file_.write(bytes) != bytes.size() || !file_.flush()) {
        fail(wholeSize);
    }
}

void RecordFile::flush() {
    if (writing_ && !file_.flush()) fail(file_.size());
}

void RecordFile::fail(qint64 wholeSize) {
    writing_ = false;
    const QString reason = file_.errorString();
    // A device such as /dev/full cannot be cut back; a regular file loses its half record.
    if (!file_.isSequential()) file_.resize(wholeSize);
    file_.close();
    if (failureHandler_) {
        failureHandler_(QStringLiteral("%1 „%2“ lässt sich nicht mehr schreiben: %3. Der virtuelle "
                                       "Baustein schreibt es nicht weiter und arbeitet weiter.")
                            .arg(what_, file_.fileName(), reason));
    }
}

}  // namespace vbrick
