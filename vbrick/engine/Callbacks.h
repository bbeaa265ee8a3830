#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/MotorState.h"
#include "engine/Sound.h"

namespace vbrick {

// A running program's life: started, halted from outside, ended by itself, or stopped by a
// step that failed (message says which and why).
struct TaskEvent {
    enum class Kind { Run, Halt, End, Fail };

    Kind kind = Kind::Run;
    int slot = 0;
    int task = 0;
    std::string message;
};

// Everything the brick tells its host. Each may be left empty.
struct BrickCallbacks {
    // A sound begins to play.
    std::function<void(const Sound&)> soundStarted;
    // The sound queue was emptied; whatever plays must fall silent.
    std::function<void()> soundsCleared;
    std::function<void(const TaskEvent&)> taskEvent;
    // A task definition was stored: error code 0 and the slot it went into.
    std::function<void(int errorCode, int slot)> downloadDone;
    // At least one motor changed; the argument holds all three.
    std::function<void(const Motors&)> motorsChanged;
    // The brick was switched on or off.
    std::function<void(bool on)> switchedOnChanged;
    // One millisecond of brick time has passed, before the program's step for it, so that the
    // host can move its world in step with the brick.
    std::function<void(std::int64_t nowMs)> tick;
    // Brick time in which the brick does nothing but count the ms: no motor runs, no sound plays
    // and a program, if one runs, waits out a pause. Answers true when the host moved its world
    // over all ms at once, which stands for as many ticks; false when it must see each one.
    std::function<bool(int ms)> rest;
};

}  // namespace vbrick
