/*
 * Turns journal text back into sessions that a replay can follow. loadJournal reads the file
 * within a size limit and hands its text to parseJournal, which goes through it line by line:
 * readLine checks the form, a step back in time opens a new session, and readCall turns a call
 * line into a call that can be made again. Errors travel as spirit::ReadableError and gain context
 * on the way out, first the line number, then the path; one bad line ends the whole parse.
 */
#include "sim/JournalRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "ReadableError.h"

namespace vbrick {

namespace {

[[noreturn]] void fail(const QString& message) {
    throw spirit::ReadableError(message.toStdString());
}

// The time, the kind and the rest; the rest is checked by the kind's own form below.
const QRegularExpression kLine(QStringLiteral(R"(^(\d+) (call|task|pose) (.*)$)"));
// The first ") -> " ends the call: an error's description may hold anything.
const QRegularExpression kCall(QStringLiteral(R"(^(\d{1,9}) ([A-Za-z]+\(.*?\)) -> (.+)$)"));
const QRegularExpression kTask(
    QStringLiteral(R"(^(run|halt|end) \d{1,9} \d{1,9}$|^fail \d{1,9} \d{1,9}: .*$)"));
const QRegularExpression kPose(QStringLiteral(R"(^-?\d{1,9}\.\d -?\d{1,9}\.\d -?\d{1,9}\.\d$)"));

// A long line is shown by its beginning.
QString quoted(const QString& line) {
    constexpr qsizetype kShown = 60;
    return QStringLiteral("„%1“").arg(line.size() > kShown ? line.left(kShown) + QStringLiteral("…")
                                                           : line);
}

// Relies on kLine having matched: whatever is neither call nor task is taken for a pose.
JournalLine::Kind kindNamed(const QString& word) {
    if (word == QLatin1String("call")) return JournalLine::Kind::CallLine;
    if (word == QLatin1String("task")) return JournalLine::Kind::TaskLine;
    return JournalLine::Kind::PoseLine;
}

spirit::ScriptedCall readCall(const QString& rest) {
    const auto match = kCall.match(rest);
    if (!match.hasMatch()) {
        fail(QStringLiteral("ein Aufruf steht im Journal als „call <Nummer> <Name>(<Werte>) -> "
                            "<Antwort>“, nicht %1")
                 .arg(quoted(rest)));
    }
    spirit::ScriptedCall call = spirit::parseCall(match.captured(2));
    // The name decides the member, and the recorded number must agree with it. kCall lets at most
    // nine digits through, so toInt cannot overflow here.
    if (call.member != match.captured(1).toInt()) {
        fail(QStringLiteral("%1 hat die Nummer %2, nicht %3")
                 .arg(call.name)
                 .arg(call.member)
                 .arg(match.captured(1)));
    }
    return call;
}

JournalLine readLine(const QString& line) {
    const auto match = kLine.match(line);
    if (!match.hasMatch()) {
        fail(QStringLiteral("%1 ist keine Zeile eines Journals (<Bausteinzeit> call …, task … oder "
                            "pose …)")
                 .arg(quoted(line)));
    }
    // Digits alone do not make a usable time: a number too long for 64 bits clears ok and is
    // refused with the same message as one over the limit. The message shows at most 20 of its
    // digits.
    bool ok = false;
    const std::int64_t ms = match.captured(1).toLongLong(&ok);
    if (!ok || ms > kMaxJournalMs) {
        fail(QStringLiteral("die Bausteinzeit %1 ms liegt über %2 ms")
                 .arg(match.captured(1).left(20))
                 .arg(kMaxJournalMs));
    }
    const JournalLine::Kind kind = kindNamed(match.captured(2));
    const QString rest = match.captured(3);
    if (kind == JournalLine::Kind::TaskLine && !kTask.match(rest).hasMatch()) {
        fail(QStringLiteral("eine Aufgabe steht im Journal als „task run|halt|end <Programmplatz> "
                            "<Aufgabe>“, nicht %1")
                 .arg(quoted(rest)));
    }
    if (kind == JournalLine::Kind::PoseLine && !kPose.match(rest).hasMatch()) {
        fail(QStringLiteral("eine Lage steht im Journal als „pose <x> <y> <Richtung>“, je mit "
                            "einer Nachkommastelle, nicht %1")
                 .arg(quoted(rest)));
    }
    // The kind word goes back in front of the rest; the line number stays 0 until parseJournal
    // fills it in.
    return {kind, ms, match.captured(2) + QLatin1Char(' ') + rest, 0};
}

}  // namespace

// Tests the outer form alone: "5 pose here" passes, though readLine refuses it for want of three
// numbers.
bool looksLikeJournalLine(const QString& line) {
    return kLine.match(line.trimmed()).hasMatch();
}

std::vector<JournalSession> parseJournal(const QString& text) {
    std::vector<JournalSession> sessions;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        const int number = static_cast<int>(i + 1);
        try {
            JournalLine read = readLine(line);
            read.line = number;
            // Only a smaller time opens a session; an equal one stays in the current session.
            // Times 0, 500, 500, 20 give two sessions, the second beginning at 20.
            if (sessions.empty() || read.ms < sessions.back().endMs()) {
                sessions.push_back({static_cast<int>(sessions.size()) + 1, number, number, {}, {}});
            }
            JournalSession& session = sessions.back();
            if (read.kind == JournalLine::Kind::CallLine) {
                // Skips the five characters of "call ", which kCall does not expect. This has to
                // come before the line is moved into the session below.
                spirit::ScriptedCall call = readCall(read.text.mid(5));
                call.line = number;
                session.calls.push_back({read.ms, std::move(call)});
            }
            session.lines.push_back(std::move(read));
            session.lastLine = number;
        } catch (const spirit::ReadableError& error) {
            fail(QStringLiteral("Zeile %1: %2").arg(number).arg(QString::fromUtf8(error.what())));
        }
    }
    if (sessions.empty()) fail(QStringLiteral("das Journal ist leer"));
    return sessions;
}

std::vector<JournalSession> loadJournal(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("%1 lässt sich nicht lesen: %2")
                 .arg(path,
                      QFileInfo(path).isDir() ? QStringLiteral("ein Ordner") : file.errorString()));
    }
    // One byte more than allowed is asked for, so that an oversized file is noticed without being
    // read whole.
    const QByteArray bytes = file.read(kMaxJournalBytes + 1);
    if (bytes.size() > kMaxJournalBytes) {
        fail(QStringLiteral("%1 ist zu groß für ein Journal (höchstens %2 MB)")
                 .arg(path)
                 .arg(kMaxJournalBytes / (1024 * 1024)));
    }
    try {
        return parseJournal(QString::fromUtf8(bytes));
    } catch (const spirit::ReadableError& error) {
        fail(QStringLiteral("%1, %2").arg(path, QString::fromUtf8(error.what())));
    }
}

}  // namespace vbrick
