#pragma once

#include <cstdint>
#include <vector>

#include "BrickOperations.h"
#include "engine/MotorList.h"

namespace vbrick {

// The interface's operations and value kinds, which the engine acts on.
using spirit::Display;
using spirit::Op;
using spirit::Relation;
using spirit::SensorKind;
using spirit::SensorMode;
using spirit::Source;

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
