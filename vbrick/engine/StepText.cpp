/*
 * Turns a recorded step into a German line by filling the placeholders of its operation's listing
 * text. describeStep copies the plain text and hands each part in braces to placeholderText, which
 * picks the arguments by index and a formatter by kind. Several formatters come back to
 * describeValue for a value that is not a constant. The arguments are expected to have passed the
 * step checks, so the default branches simply name the remaining choice.
 */
#include "engine/StepText.h"

#include <stdexcept>

#include "engine/Glossary.h"
#include "engine/Sound.h"

namespace vbrick {

namespace {

std::string motorsText(const MotorList& list) {
    const std::vector<int> motors = list.motors();
    // The plural also covers an empty list, which gives "Motoren " with no number.
    std::string text = motors.size() == 1 ? "Motor " : "Motoren ";
    for (std::size_t i = 0; i < motors.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(motors[i]);
    }
    return text;
}

std::string relationText(std::int16_t relation) {
    switch (static_cast<Relation>(relation)) {
        case Relation::Greater:
            return ">";
        case Relation::Less:
            return "<";
        case Relation::Equal:
            return "=";
        default:
            return "≠";
    }
}

// A time in units of 10 ms as seconds with a decimal comma: 200 gives "2,00 s".
std::string secondsText(int hundredths) {
    const std::string cents = std::to_string(hundredths % 100);
    // The remainder loses its leading zero as a number: 205 gives 2 and "5", so a "0" is put in
    // between for "2,05 s".
    return std::to_string(hundredths / 100) + "," + (cents.size() == 1 ? "0" : "") + cents + " s";
}

// A pause: in seconds when it is a constant, else as the value in units of 10 ms.
std::string pauseText(std::int16_t source, std::int16_t time) {
    if (static_cast<Source>(source) == Source::Constant) return secondsText(time);
    return describeValue(source, time) + " × 0,01 s";
}

// A repeat count, where the constant 0 repeats until stopped.
std::string countText(std::int16_t source, std::int16_t count) {
    if (static_cast<Source>(source) == Source::Constant && count == 0) return "endlos";
    return describeValue(source, count) + " mal";
}

std::string displayText(std::int16_t source, std::int16_t number) {
    if (static_cast<Source>(source) != Source::Constant) {
        // The source yields the number of a display choice only at run time, so the line can name
        // the source but not what will be shown.
        return "Auswahl " + describeValue(source, number);
    }
    switch (static_cast<Display>(number)) {
        case Display::ClockSeconds:
            return "Uhr";
        case Display::Slot:
            return glossary::kSlot;
        default:
            // The sensor number is the distance from Display::Sensor0, so the sensor choices must
            // follow it in order.
            return "Sensor " + std::to_string(number - static_cast<int>(Display::Sensor0));
    }
}

std::string sensorKindText(std::int16_t kind) {
    switch (static_cast<SensorKind>(kind)) {
        case SensorKind::Touch:
            return glossary::kTouchSensor;
        case SensorKind::Light:
            return glossary::kLightSensor;
        default:
            return glossary::kNoSensor;
    }
}

std::string modeText(std::int16_t mode) {
    return static_cast<SensorMode>(mode) == SensorMode::Percent ? glossary::kPercentMode
                                                                : glossary::kStateMode;
}

// One placeholder of a listing line: "motors", "i" or "i:kind".
std::string placeholderText(std::string_view placeholder, const Step& step) {
    // Has to be tested before the index is read, as std::stoul throws on text without leading
    // digits.
    if (placeholder == "motors") return motorsText(step.motors);
    const std::size_t colon = placeholder.find(':');
    // Without a colon the length is npos, and substr then takes the whole placeholder.
    const std::size_t i = std::stoul(std::string(placeholder.substr(0, colon)));
    // at() throws std::out_of_range when a listing names an argument the step does not have.
    const auto arg = [&step](std::size_t index) { return step.args.at(index); };
    if (colon == std::string_view::npos) return std::to_string(arg(i));
    const std::string_view kind = placeholder.substr(colon + 1);
    // value, time, count and display read a pair, the source at i and its number at i + 1; the
    // other kinds read one argument.
    if (kind == "value") return describeValue(arg(i), arg(i + 1));
    if (kind == "seconds") return secondsText(arg(i));
    if (kind == "time") return pauseText(arg(i), arg(i + 1));
    if (kind == "count") return countText(arg(i), arg(i + 1));
    if (kind == "display") return displayText(arg(i), arg(i + 1));
    if (kind == "preset") return std::string(presetSound(arg(i)).name);
    if (kind == "kind") return sensorKindText(arg(i));
    if (kind == "mode") return modeText(arg(i));
    if (kind == "relation") return relationText(arg(i));
    // Reached when the listing text uses a kind not handled above, so a new kind needs its line
    // here.
    throw std::logic_error("unknown listing placeholder " + std::string(placeholder));
}

}  // namespace

std::string describeValue(std::int16_t source, std::int16_t number) {
    const std::string n = std::to_string(number);
    switch (static_cast<Source>(source)) {
        case Source::Variable:
            return "Variable " + n;
        case Source::Random:
            return "Zufallszahl unter " + n;
        case Source::SensorReading:
            return "Sensor " + n;
        case Source::SensorState:
            return "Zustand von Sensor " + n;
        // Constants end here and show as the bare number.
        default:
            return n;
    }
}

std::string describeStep(const Step& step) {
    const std::string_view listing = spirit::operation(step.op).listing;
    // An operation without a listing text is shown by its plain name.
    if (listing.empty()) return std::string(spirit::operationName(step.op));
    std::string text;
    std::size_t from = 0;
    while (from < listing.size()) {
        const std::size_t open = listing.find('{', from);
        if (open == std::string_view::npos) break;
        const std::size_t close = listing.find('}', open);
        text += listing.substr(from, open - from);
        // With the listing "Warte {0:time}" the braces are at 6 and 13, so the six characters from
        // 7 on, "0:time", are passed. For a constant 200 the line becomes "Warte 2,00 s", and from
        // moves to 14, the end.
        text += placeholderText(listing.substr(open + 1, close - open - 1), step);
        from = close + 1;
    }
    // Adds what follows the last placeholder, or the whole listing when it has none.
    if (from < listing.size()) text += listing.substr(from);
    return text;
}

}  // namespace vbrick
