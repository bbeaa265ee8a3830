#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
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

    // Every immediate operation enters here, from its named method below or from the dispatch:
    // the brick must be switched on (the link and the probes answer whether it is) and the
    // arguments must meet the rules of the operation's row; then the operation's carryOut acts.
    // An immediate operation without its carryOut does not compile where it is called.
    template <Op op, class... Args>
    auto call(Args... args) {
        admit(op, {args...});
        return carryOut(Immediate<op>{}, args...);
    }

    std::int16_t batteryLevel() { return call<Op::BatteryLevel>(); }
    bool emergencyStop() { return call<Op::EmergencyStop>(); }
    bool programSlot(std::int16_t slot) { return call<Op::ProgramSlot>(slot); }
    bool taskBegin(std::int16_t task) { return call<Op::TaskBegin>(task); }
    std::int16_t taskEnd() { return call<Op::TaskEnd>(); }
    bool taskRun(std::int16_t task) { return call<Op::TaskRun>(task); }
    bool taskHalt(std::int16_t task) { return call<Op::TaskHalt>(task); }
    bool linkOpen() { return call<Op::LinkOpen>(); }
    bool linkClose() { return call<Op::LinkClose>(); }
    bool probeA() { return call<Op::ProbeA>(); }
    bool probeB() { return call<Op::ProbeB>(); }
    bool probeC() { return call<Op::ProbeC>(); }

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
    template <Op op>
    using Immediate = std::integral_constant<Op, op>;

    std::int16_t carryOut(Immediate<Op::BatteryLevel>);
    bool carryOut(Immediate<Op::EmergencyStop>);
    bool carryOut(Immediate<Op::ProgramSlot>, std::int16_t slot);
    bool carryOut(Immediate<Op::TaskBegin>, std::int16_t task);
    std::int16_t carryOut(Immediate<Op::TaskEnd>);
    bool carryOut(Immediate<Op::TaskRun>, std::int16_t task);
    bool carryOut(Immediate<Op::TaskHalt>, std::int16_t task);
    bool carryOut(Immediate<Op::LinkOpen>) { return switchedOn_; }
    bool carryOut(Immediate<Op::LinkClose>) { return switchedOn_; }
    bool carryOut(Immediate<Op::ProbeA>) { return switchedOn_; }
    bool carryOut(Immediate<Op::ProbeB>) { return switchedOn_; }
    bool carryOut(Immediate<Op::ProbeC>) { return switchedOn_; }

    // The checks of call(): throws BrickError for a switched-off brick or a refused argument.
    void admit(Op op, const std::vector<std::int16_t>& args);
    void requireSwitchedOn() const;
    void haltProgram();
    // A running program that a download replaces stops with its motors off, as the ready-made
    // programs end: the vehicle must not drive on by itself with no program running. A halt by
    // itself leaves the motors to the caller, as "STOP" switches them off after it.
    void stopReplacedProgram();
    void report(TaskEvent::Kind kind, int slot, int task, std::string_view message = {});
    void stepProgram();
    // The ms ahead in which nothing but the clock and a program's pause would move on; 0 when
    // the host has no rest callback. Asked every ms, so without a call.
    int quietMs() const {
        if (!callbacks_.rest || brick_.anyMotorOn() || !brick_.soundQueue().empty()) return 0;
        return interpreter_.running() ? interpreter_.msToNextStep() - 1
                                      : std::numeric_limits<int>::max();
    }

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
