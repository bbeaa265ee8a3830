/*
 * Carries out single steps on the brick's state: motors, sounds, variables, sensors and display.
 * perform picks the change by the step's operation, and arguments that name a source and a number
 * are resolved to a value when the step runs. Sensor reads go through readSensor, which also
 * stores the reading, and displayValue shows that stored reading without measuring again. Motor
 * changes pass through changeMotors, which tells the listener.
 */
#include "engine/Brick.h"

#include <string>

#include "engine/BrickError.h"
#include "engine/StepCheck.h"

namespace vbrick {

Brick::Brick(SensorInput& input, std::uint32_t seed, const BrickCallbacks& callbacks)
    : input_(input), random_(seed), callbacks_(callbacks), sounds_([this](const Sound& sound) {
          if (callbacks_.soundStarted) callbacks_.soundStarted(sound);
      }) {}

// Compares the motors before and after the whole list, so a step on several motors gives at most
// one callback, and switching on motors that already run gives none.
template <typename Change>
void Brick::changeMotors(const MotorList& list, Change change) {
    const Motors before = motors_;
    for (const int motor : list.motors()) change(motors_[static_cast<std::size_t>(motor)]);
    if (motors_ != before && callbacks_.motorsChanged) callbacks_.motorsChanged(motors_);
}

// Answers false only when the sound queue does not take a sound; an operation without a case here
// throws.
bool Brick::perform(const Step& step) {
    const std::vector<std::int16_t>& args = step.args;
    switch (step.op) {
        case Op::MotorsOn:
            changeMotors(step.motors, [](MotorState& m) { m.on = true; });
            break;
        case Op::MotorsOff:
            changeMotors(step.motors, [](MotorState& m) { m.on = false; });
            break;
        case Op::MotorsForward:
            changeMotors(step.motors, [](MotorState& m) { m.forward = true; });
            break;
        case Op::MotorsBackward:
            changeMotors(step.motors, [](MotorState& m) { m.forward = false; });
            break;
        case Op::MotorsFlip:
            changeMotors(step.motors, [](MotorState& m) { m.forward = !m.forward; });
            break;
        case Op::MotorsPower: {
            // Resolved once, before the motors are touched, so that every listed motor gets the
            // same power even from a random source, and checked before any of them changes.
            const int power = value(args[0], args[1]);
            checkRunTimeValue(step.op, power);
            changeMotors(step.motors, [power](MotorState& m) { m.power = power; });
            break;
        }
        case Op::SoundTone:
            return sounds_.push(Sound::tone(args[0], args[1] * 10));
        case Op::SoundPreset:
            return sounds_.push(Sound::fromPreset(args[0]));
        case Op::VariableAssign:
            variables_.at(args[0]) = value(args[1], args[2]);
            break;
        case Op::VariableAdd: {
            std::int16_t& variable = variables_.at(args[0]);
            // 16-bit arithmetic wraps around: 32767 + 1 gives -32768.
            variable = static_cast<std::int16_t>(variable + value(args[1], args[2]));
            break;
        }
        case Op::AuxiliarySetting: {
            const int selection = value(args[0], args[1]);
            // The selection may be known only at run time, so it is checked before it becomes a
            // Display.
            checkRunTimeValue(step.op, selection);
            display_ = static_cast<Display>(selection);
            break;
        }
        case Op::SensorKind: {
            SensorState& sensor = sensors_.at(args[0]);
            sensor.kind = static_cast<SensorKind>(args[1]);
            // A light sensor starts on the percentage scale, a touch sensor as a 0/1 state.
            sensor.mode =
                sensor.kind == SensorKind::Light ? SensorMode::Percent : SensorMode::State;
            // The old reading belongs to the former kind and would otherwise stay on the display
            // until the next read.
            sensor.reading = 0;
            break;
        }
        case Op::SensorScaling:
            sensors_.at(args[0]).mode = static_cast<SensorMode>(args[1]);
            break;
        default:
            throw BrickError(std::string(operationName(step.op)) +
                             ": nur in einer aufgezeichneten Aufgabe möglich");
    }
    return true;
}

std::int16_t Brick::readValue(std::int16_t from, std::int16_t number) {
    switch (static_cast<Source>(from)) {
        case Source::Variable:
            return variables_.at(number);
        case Source::Random:
            // Both bounds are inclusive, so number 6 gives 0 to 5; number must be at least 1, or
            // the range is empty. Each read moves the seeded generator on, so the order of reads
            // decides the values.
            return static_cast<std::int16_t>(
                std::uniform_int_distribution<int>(0, number - 1)(random_));
        case Source::SensorReading:
            return readSensor(number);
        case Source::SensorState:
            return sensorState(number) ? 1 : 0;
        default:
            return number;
    }
}

// Gives a percentage only for a light sensor on the percentage scale; every other combination
// gives the 0 or 1 of sensorState.
std::int16_t Brick::readSensor(int sensor) {
    SensorState& state = sensors_.at(static_cast<std::size_t>(sensor));
    if (state.kind == SensorKind::Light && state.mode == SensorMode::Percent) {
        state.reading = static_cast<std::int16_t>(lightPercent(sensor));
    } else {
        state.reading = sensorState(sensor) ? 1 : 0;
    }
    return state.reading;
}

bool Brick::sensorState(int sensor) {
    switch (sensors_.at(static_cast<std::size_t>(sensor)).kind) {
        case SensorKind::Touch:
            return input_.touchPressed(sensor);
        case SensorKind::Light:
            // The comparison is strict: a light sensor is 1 when dark, and exactly
            // kDarkBelowPercent still counts as bright.
            return lightPercent(sensor) < kDarkBelowPercent;
        case SensorKind::None:
            break;
    }
    return false;
}

// Clears only the on flag; direction and power stay for the next MotorsOn.
void Brick::switchMotorsOff() {
    changeMotors(MotorList::all(), [](MotorState& m) { m.on = false; });
}

void Brick::stopAll() {
    switchMotorsOff();
    sounds_.clear();
    // Told even when no sound was waiting, unlike the motors' callback, which needs a change.
    if (callbacks_.soundsCleared) callbacks_.soundsCleared();
}

void Brick::refreshReadings() {
    for (int sensor = 0; sensor < spirit::kSensorCount; ++sensor) {
        // A sensor without a kind is not measured, so its stored reading stays as it is.
        if (sensors_.at(static_cast<std::size_t>(sensor)).kind != SensorKind::None) {
            readSensor(sensor);
        }
    }
}

int Brick::displayValue() const {
    switch (display_) {
        case Display::ClockSeconds:
            // Whole seconds, cut off and not rounded: 1999 ms shows 1.
            return static_cast<int>(clockMs_ / 1000);
        case Display::Sensor0:
            return sensors_[0].reading;
        case Display::Sensor1:
            return sensors_[1].reading;
        case Display::Sensor2:
            return sensors_[2].reading;
        case Display::Slot:
            return selectedSlot_;
    }
    return 0;
}

}  // namespace vbrick
