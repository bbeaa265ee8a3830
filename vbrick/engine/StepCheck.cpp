#include "engine/StepCheck.h"

#include <limits>
#include <string>

#include "engine/Brick.h"
#include "engine/BrickError.h"
#include "engine/Sound.h"

namespace vbrick {

namespace {

constexpr int maxInt16 = std::numeric_limits<std::int16_t>::max();

void checkSource(std::string_view operation, std::int16_t from, std::int16_t number) {
    switch (from) {
        case source::variable:
            requireInRange(operation, "ungültige Variable", number, 0, Brick::variableCount - 1);
            return;
        case source::constant:
            return;
        case source::random:
            requireInRange(operation, "ungültiger Zufallsbereich", number, 1, maxInt16);
            return;
        case source::sensorReading:
        case source::sensorState:
            requireInRange(operation, "ungültiger Sensor", number, 0, Brick::sensorCount - 1);
            return;
        default:
            throw BrickError(std::string(operation) + ": ungültige Quelle " + std::to_string(from) +
                             " (erlaubt 0, 2, 4, 9 oder 13)");
    }
}

// Checks a (source, number) pair and, when it is a constant, the value's range.
void checkValue(std::string_view operation, std::int16_t from, std::int16_t number,
                std::string_view what, int low, int high) {
    checkSource(operation, from, number);
    if (from == source::constant) requireInRange(operation, what, number, low, high);
}

void checkCondition(std::string_view operation, const std::vector<std::int16_t>& args) {
    checkSource(operation, args[0], args[1]);
    requireInRange(operation, "ungültiger Vergleich", args[2], relation::greater,
                   relation::notEqual);
    checkSource(operation, args[3], args[4]);
}

void checkArguments(Op op, const std::vector<std::int16_t>& args) {
    const std::string_view name = operationName(op);
    switch (op) {
        case Op::MotorsPower:
            checkValue(name, args[0], args[1], "ungültige Leistung", 0, maxPower);
            break;
        case Op::SoundTone:
            requireInRange(name, "ungültige Frequenz", args[0], minToneHertz, maxToneHertz);
            requireInRange(name, "ungültige Dauer", args[1], 1, maxInt16);
            break;
        case Op::SoundPreset:
            requireInRange(name, "ungültiger Klang", args[0], 0, presetCount - 1);
            break;
        case Op::VariableAssign:
        case Op::VariableAdd:
            requireInRange(name, "ungültige Variable", args[0], 0, Brick::variableCount - 1);
            checkSource(name, args[1], args[2]);
            break;
        case Op::AuxiliarySetting:
            checkValue(name, args[0], args[1], "ungültige Anzeige", 0, lastDisplaySelection);
            break;
        case Op::SensorKind:
            requireInRange(name, "ungültiger Sensor", args[0], 0, Brick::sensorCount - 1);
            if (args[1] != 0 && args[1] != 1 && args[1] != 3) {
                throw BrickError(std::string(name) + ": ungültige Sensorart " +
                                 std::to_string(args[1]) + " (erlaubt 0, 1 oder 3)");
            }
            break;
        case Op::SensorScaling:
            requireInRange(name, "ungültiger Sensor", args[0], 0, Brick::sensorCount - 1);
            if (args[1] != 1 && args[1] != 4) {
                throw BrickError(std::string(name) + ": ungültige Messart " +
                                 std::to_string(args[1]) + " (erlaubt 1 oder 4)");
            }
            break;
        case Op::IfBlockBegin:
        case Op::WhileBlockBegin:
            checkCondition(name, args);
            break;
        case Op::RepeatBlockBegin:
            checkValue(name, args[0], args[1], "ungültige Anzahl", 0, maxInt16);
            break;
        case Op::PauseFor:
            checkValue(name, args[0], args[1], "ungültige Zeit", 0, maxInt16);
            break;
        default:
            break;
    }
}

}  // namespace

void requireInRange(std::string_view operation, std::string_view what, int value, int low,
                    int high) {
    if (value >= low && value <= high) return;
    throw BrickError(std::string(operation) + ": " + std::string(what) + " " +
                     std::to_string(value) + " (erlaubt " + std::to_string(low) + " bis " +
                     std::to_string(high) + ")");
}

Step makeStep(Op op, std::string_view motors, std::vector<std::int16_t> args) {
    Step step;
    step.op = op;
    if (takesMotorList(op)) step.motors = MotorList::parse(motors, operationName(op));
    checkArguments(op, args);
    step.args = std::move(args);
    return step;
}

}  // namespace vbrick
