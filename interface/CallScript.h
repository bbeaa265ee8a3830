#pragma once

#include <QString>
#include <vector>

#include "ole/Dispatch.h"

namespace spirit {

// A brick call written as text, one per line: the operation's name, then its arguments separated
// by commas, texts in double quotes, e.g.
//     MotorsForward "012"
//     RepeatBlockBegin 2, 4
// The form the journal writes, MotorsForward("012"), is read too, and so are whole journal lines
// ("1200 call 19 MotorsForward("012") -> true"; its task and pose lines are passed over), so that
// a journal can be run again.
struct ScriptedCall {
    DispId member = 0;
    QString name;
    std::vector<Variant> args;
    int line = 0;  // in the text it was read from; 0 when read alone
};

// Throws ReadableError when the name is no operation, an argument is neither a 16-bit number
// nor a quoted text, or a motor list is not quoted. The argument count is left to the brick.
ScriptedCall parseCall(const QString& line);

// Every line of text that is not blank, a comment starting with # or a journal's task or pose
// line; errors name the line number.
std::vector<ScriptedCall> parseCalls(const QString& text);

// The calls of a file; errors name the file.
std::vector<ScriptedCall> loadCalls(const QString& path);

// A call as tests and logs show it: the name and the arguments in parentheses, e.g.
// MotorsForward("012") or PauseFor(2, 50).
QString callText(const QString& name, const std::vector<Variant>& args);

}  // namespace spirit
