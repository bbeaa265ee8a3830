#pragma once

#include <array>

#include "engine/SensorInput.h"

// Sensor input whose readings a test sets directly and may change between milliseconds.
class FakeSensorInput : public vbrick::SensorInput {
public:
    std::array<int, 3> light{60, 60, 60};
    std::array<bool, 3> pressed{};
    int reads = 0;

    int lightPercent(int sensor) override {
        ++reads;
        return light.at(static_cast<std::size_t>(sensor));
    }
    bool touchPressed(int sensor) override {
        ++reads;
        return pressed.at(static_cast<std::size_t>(sensor));
    }
};
