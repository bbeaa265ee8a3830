#pragma once

#include <array>

#include "BrickOperations.h"

namespace vbrick {

// What the brick sends one motor: switched on, its direction and its power 0 to kMaxPower.
struct MotorState {
    bool on = false;
    bool forward = true;
    int power = spirit::kMaxPower;

    bool operator==(const MotorState&) const = default;
};

// Motor 0 drives the left wheel, motor 1 the turntable, motor 2 the right wheel.
using Motors = std::array<MotorState, spirit::kMotorCount>;

}  // namespace vbrick
