#pragma once

#include <cstdint>
#include <string_view>

namespace vbrick {

// The operations a task can record, each under the member number its callers use for it.
enum class Op : std::int16_t {
    MotorsOn = 17,
    MotorsOff = 18,
    MotorsForward = 19,
    MotorsBackward = 20,
    MotorsPower = 21,
    SoundTone = 23,
    SoundPreset = 24,
    VariableAssign = 25,
    VariableAdd = 27,
    AuxiliarySetting = 32,
    SensorKind = 42,
    SensorScaling = 43,
    MotorsFlip = 45,
    IfBlockElse = 51,
    IfBlockEnd = 52,
    RepeatBlockEnd = 53,
    WhileBlockEnd = 54,
    IfBlockBegin = 55,
    WhileBlockBegin = 56,
    PauseFor = 59,
    RepeatBlockBegin = 60,
};

// The operation's name as callers know it, e.g. "MotorsOn".
std::string_view operationName(Op op);

// Operations that take a motor list as their first argument.
bool takesMotorList(Op op);

}  // namespace vbrick
