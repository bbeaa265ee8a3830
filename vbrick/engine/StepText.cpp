#include "engine/StepText.h"

#include "engine/Sound.h"

namespace vbrick {

namespace {

std::string motorsText(const MotorList& list) {
    const std::vector<int> motors = list.motors();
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

std::string conditionText(const std::vector<std::int16_t>& args) {
    return describeValue(args[0], args[1]) + " " + relationText(args[2]) + " " +
           describeValue(args[3], args[4]);
}

// A time in units of 10 ms as seconds with a decimal comma: 200 gives "2,00 s".
std::string secondsText(int hundredths) {
    const std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "," + (cents.size() == 1 ? "0" : "") + cents + " s";
}

std::string displayText(const std::vector<std::int16_t>& args) {
    if (static_cast<Source>(args[0]) != Source::Constant) {
        return "Anzeige: Auswahl " + describeValue(args[0], args[1]);
    }
    switch (static_cast<Display>(args[1])) {
        case Display::ClockSeconds:
            return "Anzeige: Uhr";
        case Display::Slot:
            return "Anzeige: Programmplatz";
        default:
            return "Anzeige: Sensor " +
                   std::to_string(args[1] - static_cast<int>(Display::Sensor0));
    }
}

std::string sensorKindText(std::int16_t kind) {
    switch (static_cast<SensorKind>(kind)) {
        case SensorKind::Touch:
            return "Berührungssensor";
        case SensorKind::Light:
            return "Lichtsensor";
        default:
            return "nicht angeschlossen";
    }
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
        default:
            return n;
    }
}

std::string describeStep(const Step& step) {
    const std::vector<std::int16_t>& a = step.args;
    switch (step.op) {
        case Op::MotorsOn:
            return motorsText(step.motors) + " an";
        case Op::MotorsOff:
            return motorsText(step.motors) + " aus";
        case Op::MotorsForward:
            return motorsText(step.motors) + " vorwärts";
        case Op::MotorsBackward:
            return motorsText(step.motors) + " rückwärts";
        case Op::MotorsFlip:
            return motorsText(step.motors) + " umkehren";
        case Op::MotorsPower:
            return motorsText(step.motors) + " Leistung " + describeValue(a[0], a[1]);
        case Op::SoundTone:
            return "Ton " + std::to_string(a[0]) + " Hz, " + secondsText(a[1]);
        case Op::SoundPreset:
            return "Klang " + std::to_string(a[0]) + " (" + std::string(presetSound(a[0]).name) +
                   ")";
        case Op::VariableAssign:
            return "Variable " + std::to_string(a[0]) + " = " + describeValue(a[1], a[2]);
        case Op::VariableAdd:
            return "Erhöhe Variable " + std::to_string(a[0]) + " um " + describeValue(a[1], a[2]);
        case Op::AuxiliarySetting:
            return displayText(a);
        case Op::SensorKind:
            return "Sensor " + std::to_string(a[0]) + ": " + sensorKindText(a[1]);
        case Op::SensorScaling:
            return "Sensor " + std::to_string(a[0]) + " misst " +
                   (static_cast<SensorMode>(a[1]) == SensorMode::Percent ? "in Prozent" : "an/aus");
        case Op::IfBlockBegin:
            return "Wenn " + conditionText(a);
        case Op::IfBlockElse:
            return "Sonst";
        case Op::IfBlockEnd:
            return "Ende Wenn";
        case Op::WhileBlockBegin:
            return "Solange " + conditionText(a);
        case Op::WhileBlockEnd:
            return "Ende Solange";
        case Op::RepeatBlockBegin:
            if (static_cast<Source>(a[0]) == Source::Constant && a[1] == 0) {
                return "Wiederhole endlos";
            }
            return "Wiederhole " + describeValue(a[0], a[1]) + " mal";
        case Op::RepeatBlockEnd:
            return "Ende Wiederhole";
        case Op::PauseFor:
            if (static_cast<Source>(a[0]) == Source::Constant) return "Warte " + secondsText(a[1]);
            return "Warte " + describeValue(a[0], a[1]) + " × 0,01 s";
        default:
            break;
    }
    return std::string(operationName(step.op));
}

}  // namespace vbrick
