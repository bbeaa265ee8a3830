#pragma once

#include <cstdint>
#include <vector>

#include "engine/MotorList.h"
#include "engine/Operation.h"

namespace vbrick {

// Where a step takes a value from: the pair (source, number) names it.
namespace source {
constexpr std::int16_t variable = 0;       // number: variable 0 to 31
constexpr std::int16_t constant = 2;       // number: the value itself
constexpr std::int16_t random = 4;         // number n: a random value from 0 to n-1
constexpr std::int16_t sensorReading = 9;  // number: sensor 0 to 2, read in its mode
constexpr std::int16_t sensorState = 13;   // number: sensor 0 to 2, read as 0 or 1
}  // namespace source

// How a block condition compares its two values.
namespace relation {
constexpr std::int16_t greater = 0;
constexpr std::int16_t less = 1;
constexpr std::int16_t equal = 2;
constexpr std::int16_t notEqual = 3;
}  // namespace relation

// One recorded operation of a task. The arguments are those of the call, in call order, without
// the motor list; depth is the block nesting, where a block's opening, else and closing steps
// stand at the block's outer depth.
struct Step {
    Op op = Op::MotorsOff;
    MotorList motors;
    std::vector<std::int16_t> args;
    int depth = 0;
};

using Task = std::vector<Step>;

}  // namespace vbrick
