#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "engine/Battery.h"
#include "engine/Callbacks.h"
#include "engine/SensorInput.h"
#include "engine/SoundQueue.h"
#include "engine/Step.h"

namespace vbrick {

struct SensorState {
    SensorKind kind = SensorKind::None;
    SensorMode mode = SensorMode::State;
    // The latest reading in the sensor's mode.
    std::int16_t reading = 0;
};

// The brick's hardware: motors, sensors, variables, display, sounds, batteries and clock. It
// carries out single operations; programs, slots and the link belong to BrickEngine.
class Brick {
public:
    // A light sensor reads dark (state 1) below this percentage.
    static constexpr int kDarkBelowPercent = 45;

    Brick(SensorInput& input, std::uint32_t seed, const BrickCallbacks& callbacks);
    Brick(const Brick&) = delete;
    Brick& operator=(const Brick&) = delete;

    // Carries out a checked step that is not a block or a pause, and answers as the operation
    // does (false only for a sound that a full queue drops). Throws BrickError when a value
    // read at this moment is out of range, or for a block operation or pause.
    bool perform(const Step& step);
    // The value that (source, number) names now; source and number must have been checked. A
    // constant, which most conditions compare with, costs no call.
    std::int16_t value(std::int16_t from, std::int16_t number) {
        return static_cast<Source>(from) == Source::Constant ? number : readValue(from, number);
    }

    // One millisecond of brick time: the clock, the sounds, the batteries. Every ms, so without
    // a call.
    void tick() {
        ++clockMs_;
        sounds_.tick();
        if (anyMotorOn()) battery_.drain(1);
    }
    // Brick time with no motor on and no sound queued: only the clock moves on.
    void rest(int ms) { clockMs_ += ms; }
    // Asked twice every millisecond, so spelt out rather than looped.
    bool anyMotorOn() const {
        static_assert(spirit::kMotorCount == 3);
        return motors_[0].on || motors_[1].on || motors_[2].on;
    }
    void switchMotorsOff();
    // Every motor off and the sound queue emptied.
    void stopAll();
    void selectSlot(int slot) { selectedSlot_ = slot; }
    void replaceBatteries() { battery_.replace(); }
    // Reads every connected sensor, so that the readings shown are fresh.
    void refreshReadings();

    std::int64_t clockMs() const { return clockMs_; }
    const Motors& motors() const { return motors_; }
    const std::array<SensorState, spirit::kSensorCount>& sensors() const { return sensors_; }
    const std::array<std::int16_t, spirit::kVariableCount>& variables() const { return variables_; }
    int selectedSlot() const { return selectedSlot_; }
    Display display() const { return display_; }
    int displayValue() const;
    int batteryBars() const { return battery_.bars(); }
    const std::deque<Sound>& soundQueue() const { return sounds_.sounds(); }

private:
    template <typename Change>
    void changeMotors(const MotorList& list, Change change);
    std::int16_t readValue(std::int16_t from, std::int16_t number);
    std::int16_t readSensor(int sensor);
    bool sensorState(int sensor);
    // Read whenever a program reads a light sensor, so without a call of its own.
    int lightPercent(int sensor) { return std::clamp(input_.lightPercent(sensor), 0, 100); }

    SensorInput& input_;
    std::mt19937 random_;
    const BrickCallbacks& callbacks_;
    SoundQueue sounds_;
    Battery battery_;
    Motors motors_{};
    std::array<SensorState, spirit::kSensorCount> sensors_{};
    std::array<std::int16_t, spirit::kVariableCount> variables_{};
    Display display_ = Display::ClockSeconds;
    int selectedSlot_ = 0;
    std::int64_t clockMs_ = 0;
};

}  // namespace vbrick
