#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Brick.h"
#include "engine/Callbacks.h"
#include "engine/Interpreter.h"
#include "engine/Recorder.h"
#include "engine/SensorInput.h"
#include "engine/StepCheck.h"

namespace vbrick {

// Where a running program stands.
struct ProgramPosition {
    int slot = 0;
    int task = 0;
    int step = 0;  // index into the task's steps
};

// How many definitions TaskEnd has stored, and where the last one went: a host that looks now
// and then sees each new one.
struct StoredDefinitions {
    int count = 0;
    int slot = 0;
    int task = 0;
};

// The virtual brick as its callers see it: a method per operation that acts at once, act() for
// the recorded ones, with the answers and errors of the real thing, and brick time that moves
// only when advance() is called.
//
// Between taskBegin and taskEnd every motor, sensor, variable, sound, pause, auxiliary and block
// operation is recorded and answers true; the link, the probes, batteryLevel, emergencyStop,
// programSlot, taskRun and taskHalt always act at once. Errors are thrown as BrickError.
class BrickEngine {
public:
    // The input and the engine must outlive each other's use; seed fixes the random values.
    BrickEngine(SensorInput& input, std::uint32_t seed);

    void setCallbacks(BrickCallbacks callbacks) { callbacks_ = std::move(callbacks); }

    std::int16_t batteryLevel();
    bool emergencyStop();
    bool programSlot(std::int16_t slot);
    bool taskBegin(std::int16_t task);
    std::int16_t taskEnd();
    bool taskRun(std::int16_t task);
    bool taskHalt(std::int16_t task);
    bool linkOpen() { return switchedOn_; }
    bool linkClose() { return switchedOn_; }
    bool probeA() { return switchedOn_; }
    bool probeB() { return switchedOn_; }
    bool probeC() { return switchedOn_; }

    // A new brick comes switched on.
    static constexpr bool kSwitchedOnAtStart = true;
    // The brick's on/off switch. Switching off halts the program, stops the motors, silences the
    // sounds and drops an unfinished definition; slots, variables and sensors keep their state.
    void setSwitchedOn(bool on);
    void replaceBatteries() { brick_.replaceBatteries(); }
    // Runs the brick forward by ms milliseconds, one at a time, or quiet stretches in one go
    // where the host's rest callback takes them.
    void advance(int ms);
    // A single step for a pupil following a program: runs the brick forward until the program's
    // next step begins (or the program ends), and by kIdleStepMs when no program runs. A longer
    // pause is cut at kMaxStepMs, so that a step never holds up its caller for long; the next
    // step waits on. Answers the milliseconds it ran.
    static constexpr int kIdleStepMs = 10;
    static constexpr int kMaxStepMs = 60'000;
    int advanceToNextStep();

    bool switchedOn() const { return switchedOn_; }
    // No program runs, no motor is on and no sound waits: only the brick's clock moves on.
    bool idle() const;
    const Brick& brick() const { return brick_; }
    bool recording() const { return recorder_.recording(); }
    // Drops an unfinished definition, as a step refused for its value does.
    void abandonDefinition() { recorder_.discard(); }
    std::optional<ProgramPosition> runningProgram() const;
    // The steps stored in a slot's task; empty when nothing is stored there.
    const Task& storedTask(int slot, int task) const;
    const StoredDefinitions& storedDefinitions() const { return stored_; }

    // Carries out a recorded operation (motor, sensor, variable, sound, display, pause or
    // block), or records it while a task is being defined. The arguments are the call's, the
    // motor list apart.
    bool act(Op op, std::string_view motors, std::vector<std::int16_t> args);
    bool act(Op op, std::vector<std::int16_t> args) { return act(op, {}, std::move(args)); }

private:
    void requireSwitchedOn() const;
    void haltProgram();
    // A running program that a download replaces stops with its motors off, as the ready-made
    // programs end: the vehicle must not drive on by itself with no program running. A halt by
    // itself leaves the motors to the caller, as "STOP" switches them off after it.
    void stopReplacedProgram();
    void report(TaskEvent::Kind kind, int slot, int task, std::string message = {});
    void stepProgram();
    // The ms ahead in which nothing but the clock and a program's pause would move on; 0 when
    // the host has no rest callback.
    int quietMs() const;

    BrickCallbacks callbacks_;
    Brick brick_;
    Recorder recorder_;
    Interpreter interpreter_;
    std::array<std::array<std::shared_ptr<const Task>, spirit::kTaskCount>, spirit::kSlotCount>
        slots_;
    StoredDefinitions stored_;
    bool switchedOn_ = kSwitchedOnAtStart;
};

}  // namespace vbrick
