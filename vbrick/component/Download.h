#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "CallScript.h"
#include "ReadableError.h"
#include "ole/Dispatch.h"

namespace vbrick {

// The brick refused a call of the download; the message names the file's line where it can.
struct RefusedCall : spirit::ReadableError {
    using spirit::ReadableError::ReadableError;
};

// A program file is text of a few hundred lines; anything far larger is no program.
inline constexpr qint64 kMaxProgramBytes = 1024 * 1024;

// A program file as the runner and the brick window download it.
struct ProgramFile {
    QString path;
    // The calls of the program's body. A journal holds the whole download: its body lies between
    // TaskBegin and TaskEnd.
    std::vector<spirit::ScriptedCall> body;
    int lastLine = 0;
};

// The text of the file at path, at most kMaxProgramBytes of it; throws spirit::ReadableError
// naming the file when it is missing, no regular file, too large or unreadable.
QString readProgramText(const QString& path);

// Reads the calls of text, the contents of path; throws spirit::ReadableError naming the line of
// a call it cannot read.
ProgramFile programFile(const QString& path, const QString& text);
// The same for the file at path; every error names the file, and the line where there is one.
ProgramFile readProgramFile(const QString& path);

// Throws RefusedCall for a TaskEnd in the program's body, worded as the brick's refusal of it at
// the download's end: the brick would store the program up to there and take the rest at once.
void refuseOwnTaskEnd(const ProgramFile& program);
// Kiwa's download frame around the program's body: the link, the slot, the task's definition.
// The program is stored, not started. Throws RefusedCall when the brick refuses a call; the slot
// then keeps what it held, unless the body had a TaskEnd of its own (see refuseOwnTaskEnd).
void downloadProgram(IDispatch& brick, const ProgramFile& program, std::int16_t slot,
                     std::int16_t task = 0);
// The sound with which Kiwa confirms a download.
void confirmDownload(IDispatch& brick);
// The calls of Kiwa's START and STOP for the selected slot's program. STOP also switches every
// motor off, as the ready-made programs end. Throws RefusedCall when the brick refuses one.
void startProgram(IDispatch& brick);
void stopProgram(IDispatch& brick);
// The download frame, then START: the runner's way of trying a program.
void download(IDispatch& brick, const ProgramFile& program, std::int16_t slot);

// The brick counts the steps of a program, "(Schritt 3)"; the message given back names the file's
// lines instead, "(Zeile 6)".
QString withFileLines(const QString& message, const ProgramFile& program);

}  // namespace vbrick
