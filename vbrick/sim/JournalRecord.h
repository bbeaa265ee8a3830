#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "CallScript.h"

namespace vbrick {

// One line of a journal as the brick wrote it: its brick time, the rest of the line after the
// time ("call 19 MotorsOn("02") -> true", "task run 0 0", "pose 12.5 40.0 90.0") and its line
// number in the file.
struct JournalLine {
    enum class Kind { CallLine, TaskLine, PoseLine };

    Kind kind = Kind::CallLine;
    std::int64_t ms = 0;
    QString text;
    int line = 0;
};

// A call as the journal recorded it, to be made again at its brick time. call.line is the
// journal's line.
struct JournalCall {
    std::int64_t ms = 0;
    spirit::ScriptedCall call;
};

// One session of Kiwa with the brick: Kiwa appends to its journal, so a file holds its sessions
// one after another, and each begins where brick time starts again below the line before.
struct JournalSession {
    int number = 1;  // counted from 1 in the file
    int firstLine = 0;
    int lastLine = 0;
    // Every line in order, to check a replay against; calls are those of its lines that are calls.
    std::vector<JournalLine> lines;
    std::vector<JournalCall> calls;

    // The brick time of the session's last line.
    std::int64_t endMs() const { return lines.empty() ? 0 : lines.back().ms; }
};

// Brick time beyond this (almost 25 days) is no session of Kiwa's.
inline constexpr std::int64_t kMaxJournalMs = 2'147'483'647;
// A journal is read whole; ten hours of a line follower's journal take about 25 MB.
inline constexpr qint64 kMaxJournalBytes = 64LL * 1024 * 1024;

// Whether a line has the form of a journal's line: "<ms> call ", "<ms> task " or "<ms> pose ".
bool looksLikeJournalLine(const QString& line);

// The sessions of a journal's text, at least one, blank lines passed over. Throws
// spirit::ReadableError naming the line ("Zeile 7: ...") for a line that is no journal line, a
// call that names no operation of the brick or another member number than its own, or text
// without any line.
std::vector<JournalSession> parseJournal(const QString& text);

// The sessions of the journal file at path; errors name the file and the line.
std::vector<JournalSession> loadJournal(const QString& path);

}  // namespace vbrick
