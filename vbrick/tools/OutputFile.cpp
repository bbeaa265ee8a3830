#include "tools/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "ReadableError.h"
#include "SystemError.h"

namespace vbrick {

namespace {
constexpr qsizetype kGatheredBytes = 64 * 1024;
}

OutputFile::OutputFile(const QString& path, const QString& what) : path_(path), what_(what) {
    // Not blocking: a named pipe that nobody reads fails at once instead of waiting for ever.
    descriptor_ = ::open(QFile::encodeName(path).constData(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor_ < 0) {
        const int error = errno;
        throw spirit::ReadableError(
            QStringLiteral("%1 „%2“ lässt sich nicht zum Schreiben öffnen: %3")
                .arg(what_, path_, spirit::systemErrorText(error))
                .toStdString());
    }
    // Once open, a pipe's reader may be slower than the run: then the writes wait for it.
    const int flags = ::fcntl(descriptor_, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) < 0) fail(errno);
}

// Still open only when the run ends with another error before its outputs are finished: that
// error is the one told, so the close is not checked here.
OutputFile::~OutputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void OutputFile::write(const QByteArray& bytes) {
    pending_ += bytes;
    if (pending_.size() >= kGatheredBytes) writeOut();
}

void OutputFile::close() {
    writeOut();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) fail(errno);
}

void OutputFile::writeOut() {
    qsizetype written = 0;
    while (written < pending_.size()) {
        const ssize_t done = ::write(descriptor_, pending_.constData() + written,
                                     static_cast<size_t>(pending_.size() - written));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) fail(errno);
        written += done;
    }
    pending_.clear();
}

// The first failure is the one told; the file is closed without a second report.
void OutputFile::fail(int errorNumber) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    throw spirit::ReadableError(QStringLiteral("%1 „%2“ lässt sich nicht schreiben: %3")
                                    .arg(what_, path_, spirit::systemErrorText(errorNumber))
                                    .toStdString());
}

}  // namespace vbrick
