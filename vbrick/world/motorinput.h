#pragma once

#include <array>

namespace vbrick {

// What the brick sends one motor: switched on, its direction and its power 0 to 7.
struct MotorInput {
    bool on = false;
    bool forward = true;
    int power = 7;
};

// Motor 0 drives the left wheel, motor 1 the turntable, motor 2 the right wheel.
using MotorInputs = std::array<MotorInput, 3>;

}  // namespace vbrick
