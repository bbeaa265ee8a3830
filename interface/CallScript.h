#pragma once

#include <QString>
#include <vector>

#include "ole/Dispatch.h"

namespace spirit {

// A brick call written as text, one per line: the operation's name, then its arguments separated
// by commas, texts in double quotes, e.g.
//     MotorsForward "012"
//     RepeatBlockBegin 2, 4
struct ScriptedCall {
    DispId member = 0;
    QString name;
    std::vector<Variant> args;
};

// Throws std::runtime_error naming the line when the name is no operation or an argument is
// neither a 16-bit number nor a quoted text. The argument count is left to the brick to check.
ScriptedCall parseCall(const QString& line);

// Every line of text that is not blank or a comment starting with #; errors name the line number.
std::vector<ScriptedCall> parseCalls(const QString& text);

// The calls of a file; errors name the file.
std::vector<ScriptedCall> loadCalls(const QString& path);

// A call as tests and logs show it: the name and the arguments in parentheses, e.g.
// MotorsForward("012") or PauseFor(2, 50).
QString callText(const QString& name, const std::vector<Variant>& args);

}  // namespace spirit
