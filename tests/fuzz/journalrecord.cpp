// Journals as the replay and the runner read them: any text reads as sessions of journal lines or
// fails with a ReadableError that names the line; sessions begin where brick time goes back, a
// session's calls are its call lines, and every line reads back from its text.
#include "sim/JournalRecord.h"

#include <QString>
#include <stdexcept>
#include <typeinfo>

#include "FuzzInput.h"
#include "ReadableError.h"

namespace {

using vbrick::JournalLine;
using vbrick::JournalSession;

// Checks one session against the one before it and against the whole text. The sessions must be
// passed in parse order, because previousEndMs is the end of the preceding session; for session 1
// it is ignored.
void checkSession(const JournalSession& session, int number, std::int64_t previousEndMs,
                  int lineCount) {
    invariant(session.number == number, "sessions are counted from 1");
    invariant(!session.lines.empty(), "a session holds a line");
    // Strictly less: after a session that ended at 500 ms, a line at 500 would still belong to it,
    // and only 499 or lower opens a new one.
    invariant(number == 1 || session.lines.front().ms < previousEndMs,
              "a session begins where brick time goes back");
    invariant(session.firstLine == session.lines.front().line &&
                  session.lastLine == session.lines.back().line && session.lastLine <= lineCount,
              "a session spans its lines");
    // Cursor into session.calls. It moves on call lines alone, so both lists are walked in step.
    std::size_t call = 0;
    for (std::size_t i = 0; i < session.lines.size(); ++i) {
        const JournalLine& line = session.lines[i];
        if (i > 0) {
            invariant(line.ms >= session.lines[i - 1].ms, "time does not go back in a session");
            invariant(line.line > session.lines[i - 1].line, "lines keep their order");
        }
        invariant(line.ms >= 0 && line.ms <= vbrick::kMaxJournalMs, "times lie in range");
        // Rebuilds the line as time, blank and text, and parses it alone. With nothing before it
        // there is no earlier time, so exactly one session with one line must come back. Line
        // numbers are not compared, as the rebuilt line stands in a text of its own.
        const std::vector<JournalSession> again =
            vbrick::parseJournal(QString::number(line.ms) + QLatin1Char(' ') + line.text);
        invariant(again.size() == 1 && again.front().lines.size() == 1 &&
                      again.front().lines.front().kind == line.kind &&
                      again.front().lines.front().text == line.text,
                  "a line reads back from its text: " + line.text.toStdString());
        if (line.kind != JournalLine::Kind::CallLine) continue;
        // The bound is tested first, so a call missing from the list fails here instead of being
        // read past the end.
        invariant(call < session.calls.size() && session.calls[call].ms == line.ms &&
                      session.calls[call].call.line == line.line,
                  "every call line is a call, in order");
        ++call;
    }
    // The loop shows that no call line lacks its call; this shows the reverse, that no call is
    // left over without a line.
    invariant(call == session.calls.size(), "every call is a call line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<JournalSession> sessions;
    try {
        sessions = vbrick::parseJournal(text);
    } catch (const spirit::ReadableError& error) {
        const QString message = QString::fromUtf8(error.what());
        // Two messages pass: one that begins with a line number, or the exact text for an empty
        // journal, which has no line to name.
        invariant(message.startsWith(QStringLiteral("Zeile ")) ||
                      message == QStringLiteral("das Journal ist leer"),
                  std::string("a refused journal names the line: ") + error.what());
        return 0;
    } catch (const std::exception& error) {
        invariant(false, std::string("reading a journal threw ") + typeid(error).name() + ": " +
                             error.what());
    }
    // An upper bound for line numbers: "a\nb" has one newline and gives 2. A final newline counts
    // an empty last line too, which the check allows since it asks for at most this many.
    const int lineCount = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    std::int64_t previousEndMs = 0;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        checkSession(sessions[i], static_cast<int>(i + 1), previousEndMs, lineCount);
        previousEndMs = sessions[i].endMs();
    }
    return 0;
}
