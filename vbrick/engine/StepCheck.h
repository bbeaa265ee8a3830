#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Step.h"

namespace vbrick {

// Builds a step from a call's arguments and checks them by the operation's rules.
Step makeStep(Op op, std::string_view motors, std::vector<std::int16_t> args);

// Checks a call's arguments after the motor list by the operation's rules in the interface's
// table: the value sources, and every value given as a constant. Throws BrickError naming the
// operation and the bad value. Values that a source yields only when the step runs are checked
// then.
void checkArguments(Op op, const std::vector<std::int16_t>& args);

// Checks a value that the operation's source yields only as its step runs (a variable, a sensor,
// a random number) by the same Value rule of the operation's row that a constant meets when the
// step is made. Throws BrickError as checkArguments does.
void checkRunTimeValue(Op op, int value);

// Throws BrickError "<operation>: <what> <value> (erlaubt <low> bis <high>)" when value lies
// outside [low, high]; what names the value, e.g. "ungültige Leistung".
void requireInRange(std::string_view operation, std::string_view what, int value, int low,
                    int high);

}  // namespace vbrick
