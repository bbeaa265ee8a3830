/*
 * Gives an operation's name and tells whether its call starts with a motor list, as two switches
 * over Op without any state. The recorder puts the names at the head of its error texts, and
 * makeStep asks takesMotorList before it parses a list.
 */
#include "engine/Operation.h"

namespace vbrick {

std::string_view operationName(Op op) {
    switch (op) {
        case Op::MotorsOn:
            return "MotorsOn";
        case Op::MotorsOff:
            return "MotorsOff";
        case Op::MotorsForward:
            return "MotorsForward";
        case Op::MotorsBackward:
            return "MotorsBackward";
        case Op::MotorsPower:
            return "MotorsPower";
        case Op::SoundTone:
            return "SoundTone";
        case Op::SoundPreset:
            return "SoundPreset";
        case Op::VariableAssign:
            return "VariableAssign";
        case Op::VariableAdd:
            return "VariableAdd";
        case Op::AuxiliarySetting:
            return "AuxiliarySetting";
        case Op::SensorKind:
            return "SensorKind";
        case Op::SensorScaling:
            return "SensorScaling";
        case Op::MotorsFlip:
            return "MotorsFlip";
        case Op::IfBlockElse:
            return "IfBlockElse";
        case Op::IfBlockEnd:
            return "IfBlockEnd";
        case Op::RepeatBlockEnd:
            return "RepeatBlockEnd";
        case Op::WhileBlockEnd:
            return "WhileBlockEnd";
        case Op::IfBlockBegin:
            return "IfBlockBegin";
        case Op::WhileBlockBegin:
            return "WhileBlockBegin";
        case Op::PauseFor:
            return "PauseFor";
        case Op::RepeatBlockBegin:
            return "RepeatBlockBegin";
    }
    // Reached only by a number cast to Op that matches no enumerator, as each enumerator has its
    // case above.
    return "?";
}

bool takesMotorList(Op op) {
    switch (op) {
        case Op::MotorsOn:
        case Op::MotorsOff:
        case Op::MotorsForward:
        case Op::MotorsBackward:
        case Op::MotorsFlip:
        case Op::MotorsPower:
            return true;
        // For an operation that lands here makeStep ignores the motor text and leaves the step's
        // list empty, so an operation with motors must be named above.
        default:
            return false;
    }
}

}  // namespace vbrick
