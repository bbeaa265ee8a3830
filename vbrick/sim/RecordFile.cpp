#include "sim/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include "ReadableError.h"
#include "SystemError.h"

namespace vbrick {

namespace {

constexpr qint64 kZeroPiece = 64 * 1024;

const QString kGoesOn =
    QStringLiteral("Der virtuelle Baustein schreibt es nicht weiter und arbeitet weiter.");

// What the file is when it is no place for a record; empty for a regular file and for a
// character device, such as /dev/null to throw the record away.
QString refusedKind(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("eine benannte Pipe (FIFO)");
    if (S_ISSOCK(mode)) return QStringLiteral("ein Socket");
    if (S_ISDIR(mode)) return QStringLiteral("ein Ordner");
    if (S_ISBLK(mode)) return QStringLiteral("ein Blockgerät");
    return {};
}

QString notARegularFile(const QString& kind) {
    return QStringLiteral("Das ist %1, keine gewöhnliche Datei").arg(kind);
}

struct Opened {
    int fd;
    bool device;
};

// Opened without waiting: on a FIFO without a reader a plain open would wait for one, for ever
// if nobody comes. Whatever is no place for a record is refused once it is known what it is.
Opened openForRecord(const QString& path, RecordFile::Mode mode, const QString& what) {
    const auto refusal = [&](const QString& reason) {
        return spirit::ReadableError(
            QStringLiteral("%1 „%2“ lässt sich nicht zum Schreiben öffnen: %3")
                .arg(what, path, reason)
                .toStdString());
    };
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (mode == RecordFile::Mode::Append ? O_APPEND : O_TRUNC);
    struct stat status {};
    const int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        // A FIFO without a reader and a socket fail as "no such device", a folder as a folder.
        if (::stat(name.constData(), &status) == 0 && !refusedKind(status.st_mode).isEmpty()) {
            throw refusal(notARegularFile(refusedKind(status.st_mode)));
        }
        throw refusal(spirit::systemErrorText(error));
    }
    QString reason;
    if (::fstat(fd, &status) != 0) {
        reason = spirit::systemErrorText(errno);
    } else if (const QString kind = refusedKind(status.st_mode); !kind.isEmpty()) {
        reason = notARegularFile(kind);
    } else if (const int fileFlags = ::fcntl(fd, F_GETFL);
               fileFlags < 0 || ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0) {
        // A device's writes wait as usual.
        reason = spirit::systemErrorText(errno);
    }
    if (!reason.isEmpty()) {
        ::close(fd);
        throw refusal(reason);
    }
    return {fd, S_ISCHR(status.st_mode)};
}

// Writes all of data at the file's position; 0, or the errno of the call that failed.
int writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(size));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // Not seen on files or devices; taken as the input/output error it would be.
        if (written == 0) return EIO;
        data += written;
        size -= written;
    }
    return 0;
}

// Zeros for a device, in pieces, so that an hour of silence is not built in memory.
int writeZeros(int fd, qint64 count) {
    static const std::array<char, kZeroPiece> zeros{};
    for (qint64 piece = 0; count > 0; count -= piece) {
        piece = std::min(count, kZeroPiece);
        if (const int error = writeAll(fd, zeros.data(), piece)) return error;
    }
    return 0;
}

}  // namespace

RecordFile::RecordFile(const QString& path, Mode mode, const QString& what)
    : path_(path), mode_(mode), what_(what) {
    const Opened opened = openForRecord(path, mode, what);
    fd_ = opened.fd;
    device_ = opened.device;
}

RecordFile::~RecordFile() {
    if (writing()) ::close(fd_);
}

void RecordFile::setFailureHandler(FailureHandler handler) {
    failureHandler_ = std::move(handler);
    if (failureHandler_ && !unreported_.isEmpty()) failureHandler_(std::exchange(unreported_, {}));
}

// Every write goes to the system at once, so that a failure is seen at the record it cut, and a
// reader sees each record even if the program ends abruptly.
void RecordFile::append(const QByteArray& record, qint64 zerosBefore) {
    if (!writing()) return;
    if (device_) {
        int error = writeZeros(fd_, zerosBefore);
        if (error == 0) error = writeAll(fd_, record.constData(), record.size());
        if (error != 0) fail(error, std::nullopt);
        return;
    }
    const qint64 wholeSize = ::lseek(fd_, 0, SEEK_END);
    if (wholeSize < 0) {
        fail(errno, std::nullopt);
        return;
    }
    // The zeros as a hole: the file made longer, the record written behind them.
    const qint64 recordAt = wholeSize + zerosBefore;
    int error = 0;
    if (zerosBefore > 0 &&
        (::ftruncate(fd_, recordAt) != 0 || ::lseek(fd_, recordAt, SEEK_SET) < 0)) {
        error = errno;
    }
    if (error == 0) error = writeAll(fd_, record.constData(), record.size());
    if (error != 0) fail(error, wholeSize);
}

void RecordFile::overwrite(qint64 offset, const QByteArray& bytes) {
    // Appending, the system writes at the end whatever the offset.
    if (mode_ == Mode::Append) {
        throw std::logic_error("RecordFile::overwrite on a file opened for appending");
    }
    if (!writing() || device_) return;
    const qint64 wholeSize = ::lseek(fd_, 0, SEEK_END);
    if (wholeSize < 0) {
        fail(errno, std::nullopt);
        return;
    }
    int error = ::lseek(fd_, offset, SEEK_SET) < 0 ? errno : 0;
    if (error == 0) error = writeAll(fd_, bytes.constData(), bytes.size());
    if (error != 0) fail(error, wholeSize);
}

void RecordFile::continueIn(const QString& path) {
    if (!writing()) return;
    ::close(fd_);
    fd_ = -1;
    path_ = path;
    try {
        const Opened opened = openForRecord(path, mode_, what_);
        fd_ = opened.fd;
        device_ = opened.device;
    } catch (const spirit::ReadableError& error) {
        report(QStringLiteral("%1. %2").arg(QString::fromUtf8(error.what()), kGoesOn));
    }
}

// A device cannot be cut back: what went out before the failure stays out.
void RecordFile::fail(int errorNumber, std::optional<qint64> wholeSize) {
    QString message = QStringLiteral("%1 „%2“ lässt sich nicht mehr schreiben: %3. %4")
                          .arg(what_, path_, spirit::systemErrorText(errorNumber), kGoesOn);
    if (wholeSize && ::ftruncate(fd_, *wholeSize) != 0) {
        message += QStringLiteral(" Der letzte Eintrag bleibt unvollständig: %1.")
                       .arg(spirit::systemErrorText(errno));
    }
    ::close(fd_);
    fd_ = -1;
    report(message);
}

void RecordFile::report(const QString& message) {
    if (failureHandler_) {
        failureHandler_(message);
    } else {
        unreported_ = message;
    }
}

}  // namespace vbrick
