/*
 * Checks a call against the rules in its operation's table row and builds the step from it. The
 * rules are walked in step with the arguments, each taking as many as its width. Constants are
 * checked when the step is made, while values known only at run time come back later through
 * checkRunTimeValue and meet the same limits. Every failed check of a value ends in a BrickError
 * that names what is allowed.
 */
#include "engine/StepCheck.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/BrickError.h"

namespace vbrick {

namespace {

// "0, 1 oder 3"
std::string choicesText(const std::vector<std::int16_t>& choices) {
    std::string text;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) text += i + 1 == choices.size() ? " oder " : ", ";
        text += std::to_string(choices[i]);
    }
    return text;
}

void requireOneOf(std::string_view operation, std::string_view what, std::int16_t value,
                  const std::vector<std::int16_t>& choices) {
    for (const std::int16_t choice : choices) {
        if (value == choice) return;
    }
    throw BrickError(std::string(operation) + ": " + std::string(what) + " " +
                     std::to_string(value) + " (erlaubt " + choicesText(choices) + ")");
}

void checkSource(std::string_view operation, std::int16_t from, std::int16_t number) {
    switch (static_cast<Source>(from)) {
        case Source::Variable:
            requireInRange(operation, "ungültige Variable", number, 0, spirit::kVariableCount - 1);
            return;
        case Source::Constant:
            // Any constant passes here; its limits depend on the operation and are applied by the
            // Value rule in checkArguments.
            return;
        case Source::Random:
            requireInRange(operation, "ungültiger Zufallsbereich", number, 1, spirit::kMaxInt16);
            return;
        case Source::SensorReading:
        case Source::SensorState:
            requireInRange(operation, "ungültiger Sensor", number, 0, spirit::kSensorCount - 1);
            return;
    }
    // Only a source that matches no case gets this far, and this call words the error with the
    // accepted numbers.
    requireOneOf(operation, "ungültige Quelle", from, {0, 2, 4, 9, 13});
}

void requireValue(std::string_view operation, const spirit::ArgumentRule& rule, int value) {
    requireInRange(operation, rule.what, value, rule.low, rule.high);
}

}  // namespace

void checkRunTimeValue(Op op, int value) {
    const spirit::Operation& operation = spirit::operation(op);
    // Takes the first Value rule of the row, so a second one in the same row would not be
    // consulted.
    const auto rule = std::find_if(
        operation.rules.begin(), operation.rules.end(),
        [](const auto& candidate) { return candidate.kind == spirit::ArgumentRule::Kind::Value; });
    if (rule == operation.rules.end()) {
        // A logic_error, not a BrickError: the mistake lies in the calling code, not in the
        // pupil's program.
        throw std::logic_error(std::string(operation.name) + " takes no value to check");
    }
    requireValue(operation.name, *rule, value);
}

void requireInRange(std::string_view operation, std::string_view what, int value, int low,
                    int high) {
    if (value >= low && value <= high) return;
    throw BrickError(std::string(operation) + ": " + std::string(what) + " " +
                     std::to_string(value) + " (erlaubt " + std::to_string(low) + " bis " +
                     std::to_string(high) + ")");
}

void checkArguments(Op op, const std::vector<std::int16_t>& args) {
    const spirit::Operation& operation = spirit::operation(op);
    // Index of the current rule's first argument. The caller must pass as many arguments as the
    // widths of the rules add up to, without the motor list.
    std::size_t at = 0;
    for (const spirit::ArgumentRule& rule : operation.rules) {
        using Kind = spirit::ArgumentRule::Kind;
        switch (rule.kind) {
            case Kind::Motors:
                // Goes on to the next rule without moving at, because the motor list is not among
                // args; break would leave only the switch and add the width.
                continue;
            case Kind::Free:
                break;
            case Kind::Number:
                requireInRange(operation.name, rule.what, args[at], rule.low, rule.high);
                break;
            case Kind::OneOf:
                requireOneOf(operation.name, rule.what, args[at], rule.choices);
                break;
            case Kind::Source:
                checkSource(operation.name, args[at], args[at + 1]);
                break;
            case Kind::Value:
                checkSource(operation.name, args[at], args[at + 1]);
                // With another source, args[at + 1] is a variable, sensor or random bound, not the
                // value itself, so the rule's limits do not apply to it yet.
                if (static_cast<Source>(args[at]) == Source::Constant) {
                    requireValue(operation.name, rule, args[at + 1]);
                }
                break;
        }
        at += static_cast<std::size_t>(rule.width());
    }
}

Step makeStep(Op op, std::string_view motors, std::vector<std::int16_t> args) {
    Step step;
    step.op = op;
    if (takesMotorList(op)) step.motors = MotorList::parse(motors, operationName(op));
    // Must come before the move below, which takes the contents of args.
    checkArguments(op, args);
    step.args = std::move(args);
    return step;
}

}  // namespace vbrick
