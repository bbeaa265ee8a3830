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

// A program file as the runner downloads it.
struct ProgramFile {
    QString path;
    // The calls of the program's body. A journal holds the whole download: its body lies between
    // TaskBegin and TaskEnd.
    std::vector<spirit::ScriptedCall> body;
    int lastLine = 0;
};

// Reads the calls of text, the contents of path; throws spirit::ReadableError naming the line of
// a call it cannot read.
ProgramFile programFile(const QString& path, const QString& text);

// The calls of Kiwa's download frame around the program's body, then START. Throws RefusedCall
// when the brick refuses one.
void download(IDispatch& brick, const ProgramFile& program, std::int16_t slot);

// The brick counts the steps of a program, "(Schritt 3)"; the message given back names the file's
// lines instead, "(Zeile 6)".
QString withFileLines(const QString& message, const ProgramFile& program);

}  // namespace vbrick
