#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Step.h"

namespace vbrick {

// Builds a step from a call's arguments and checks each of them: the motor list, the value
// sources, and every value given as a constant. Throws BrickError naming the operation and the
// bad value. Values that a source yields only when the step runs are checked then.
Step makeStep(Op op, std::string_view motors, std::vector<std::int16_t> args);

// Throws BrickError "<operation>: <what> <value> (erlaubt <low> bis <high>)" when value lies
// outside [low, high]; what names the value, e.g. "ungültige Leistung".
void requireInRange(std::string_view operation, std::string_view what, int value, int low,
                    int high);

// Ranges shared by the recorder's checks and the brick's run-time checks.
constexpr int maxPower = 7;
constexpr int lastDisplaySelection = 4;
constexpr int taskCount = 10;
constexpr int slotCount = 5;

}  // namespace vbrick
