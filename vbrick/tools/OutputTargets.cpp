#include "tools/OutputTargets.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

#include "ReadableError.h"
#include "SystemError.h"
#include "tools/CsvFormat.h"

namespace vbrick {

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw spirit::ReadableError(message.toStdString());
}

std::optional<struct stat> statusOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return status;
}

bool sameFile(const struct stat& one, const std::optional<struct stat>& other) {
    return other && one.st_dev == other->st_dev && one.st_ino == other->st_ino;
}

// The first line of a journal, in one of the forms JournalLines writes.
const QRegularExpression kJournalLine(QStringLiteral(
    R"(^\d+ (call \d+ \S+\(.*\) -> .+|task (run|halt|end) \d+ \d+|task fail \d+ \d+: .+|)"
    R"(pose -?\d+\.\d -?\d+\.\d -?\d+\.\d)$)"));

// Whether start, the beginning of a file, is the runner's output of that kind.
bool looksLike(OutputKind kind, const QByteArray& start) {
    const QByteArray firstLine = start.left(start.indexOf('\n'));
    switch (kind) {
        case OutputKind::Csv:
            // Either form: a teacher may switch between them from one run to the next.
            return firstLine + '\n' == csvHeader(CsvFormat::German) ||
                   firstLine + '\n' == csvHeader(CsvFormat::Plain);
        case OutputKind::Picture:
            return start.startsWith("\x89PNG\r\n\x1a\n");
        case OutputKind::Journal:
            return kJournalLine.match(QString::fromUtf8(firstLine)).hasMatch();
    }
    return false;
}

QString kindName(OutputKind kind) {
    switch (kind) {
        case OutputKind::Csv:
            return QStringLiteral("keine CSV-Datei von kiwa-brick-run");
        case OutputKind::Picture:
            return QStringLiteral("kein PNG-Bild");
        case OutputKind::Journal:
            return QStringLiteral("kein Journal");
    }
    return {};
}

// A file that does not exist yet is made in its folder, which must be there and writable.
void checkFolder(const QString& option, const QString& path) {
    const QString folder = QFileInfo(path).path();
    const std::optional<struct stat> status = statusOf(folder);
    if (!status) {
        refuse(
            QStringLiteral("%1: den Ordner „%2“ für „%3“ gibt es nicht").arg(option, folder, path));
    }
    if (!S_ISDIR(status->st_mode)) {
        refuse(QStringLiteral("%1: „%2“ ist kein Ordner; „%3“ lässt sich darin nicht anlegen")
                   .arg(option, folder, path));
    }
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        refuse(QStringLiteral("%1: im Ordner „%2“ lässt sich „%3“ nicht anlegen: %4")
                   .arg(option, folder, path, spirit::systemErrorText(error)));
    }
}

// Opening the file for writing, without emptying it, is the one test that asks every rule the
// system has, root's included.
void checkWritable(const QString& option, const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        refuse(QStringLiteral("%1: „%2“ lässt sich nicht schreiben: %3")
                   .arg(option, path, spirit::systemErrorText(error)));
    }
    ::close(descriptor);
}

}  // namespace

OutputTargets::OutputTargets(const QString& programPath, bool overwrite)
    : program_(statusOf(programPath)), overwrite_(overwrite) {
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) == 0) standardOutput_ = status;
}

void OutputTargets::checkStandardOutput() const {
    if (standardOutput_ && sameFile(*standardOutput_, program_)) {
        refuse(QStringLiteral(
            "die Standardausgabe geht in die Programmdatei; sie bleibt, wie sie ist"));
    }
}

void OutputTargets::claim(const QString& option, const QString& path, const QString& file) {
    const auto [earlier, fresh] = claimed_.emplace(file, option);
    if (!fresh) {
        refuse(QStringLiteral("%1: in „%2“ schreibt schon %3").arg(option, path, earlier->second));
    }
}

void OutputTargets::check(const QString& option, const QString& path, OutputKind kind) {
    if (path.isEmpty()) refuse(QStringLiteral("%1: der Dateiname fehlt").arg(option));
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int error = errno;
        if (error != ENOENT) {
            refuse(
                QStringLiteral("%1: „%2“: %3").arg(option, path, spirit::systemErrorText(error)));
        }
        checkFolder(option, path);
        claim(option, path, QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        return;
    }
    if (sameFile(status, program_)) {
        refuse(QStringLiteral("%1: „%2“ ist die Programmdatei; sie bleibt, wie sie ist")
                   .arg(option, path));
    }
    // A terminal or /dev/null may well be the standard output too; a file or a pipe would mix
    // the output into the journal there.
    const bool printedInto =
        standardOutput_ && (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode));
    if (printedInto && sameFile(status, standardOutput_)) {
        refuse(QStringLiteral("%1: in „%2“ geht schon die Standardausgabe mit dem Journal; sie "
                              "bleibt, wie sie ist")
                   .arg(option, path));
    }
    if (S_ISDIR(status.st_mode)) {
        refuse(QStringLiteral("%1: „%2“ ist ein Ordner").arg(option, path));
    }
    // A device or a pipe keeps nothing that could be destroyed.
    if (!S_ISREG(status.st_mode)) return;
    claim(option, path, QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino));
    checkWritable(option, path);
    if (overwrite_ || status.st_size == 0) return;
    QFile file(path);
    const bool own = file.open(QIODevice::ReadOnly) && looksLike(kind, file.read(4096));
    if (!own) {
        refuse(QStringLiteral("%1: „%2“ ist %3; die Datei bleibt, wie sie ist (--overwrite "
                              "ersetzt sie)")
                   .arg(option, path, kindName(kind)));
    }
}

}  // namespace vbrick
