#include "engine/BrickEngine.h"

#include <algorithm>

#include "engine/BrickError.h"

namespace vbrick {

BrickEngine::BrickEngine(SensorInput& input, std::uint32_t seed)
    : brick_(input, seed, callbacks_) {}

void BrickEngine::requireSwitchedOn() const {
    if (!switchedOn_)
        throw BrickError(
            "Der Baustein antwortet nicht: Er ist im Fenster „Virtueller Baustein“ ausgeschaltet.");
}

void BrickEngine::admit(Op op, const std::vector<std::int16_t>& args) {
    // The link and the probes answer whether the brick is switched on.
    const bool answersSwitchedOff = op == Op::LinkOpen || op == Op::LinkClose || op == Op::ProbeA ||
                                    op == Op::ProbeB || op == Op::ProbeC;
    if (!answersSwitchedOff) requireSwitchedOn();
    // A TaskBegin drops an unfinished definition even when it names no task of the brick.
    if (op == Op::TaskBegin) recorder_.discard();
    checkArguments(op, args);
}

bool BrickEngine::act(Op op, std::string_view motors, std::vector<std::int16_t> args) {
    requireSwitchedOn();
    if (recorder_.recording()) {
        recorder_.record(op, motors, std::move(args));
        return true;
    }
    return brick_.perform(makeStep(op, motors, std::move(args)));
}

void BrickEngine::report(TaskEvent::Kind kind, int slot, int task, std::string_view message) {
    if (callbacks_.taskEvent) callbacks_.taskEvent({kind, slot, task, std::string(message)});
}

void BrickEngine::haltProgram() {
    if (!interpreter_.running()) return;
    interpreter_.stop();
    report(TaskEvent::Kind::Halt, interpreter_.slot(), interpreter_.task());
}

void BrickEngine::stopReplacedProgram() {
    if (!interpreter_.running()) return;
    haltProgram();
    brick_.switchMotorsOff();
}

std::int16_t BrickEngine::carryOut(Immediate<Op::BatteryLevel>) {
    return static_cast<std::int16_t>(brick_.batteryBars());
}

bool BrickEngine::carryOut(Immediate<Op::EmergencyStop>) {
    haltProgram();
    brick_.stopAll();
    return true;
}

bool BrickEngine::carryOut(Immediate<Op::ProgramSlot>, std::int16_t slot) {
    // Only one program ever runs: choosing a slot, as a download does, stops whatever runs.
    stopReplacedProgram();
    brick_.selectSlot(slot);
    return true;
}

bool BrickEngine::carryOut(Immediate<Op::TaskBegin>, std::int16_t task) {
    recorder_.begin(task);
    return true;
}

std::int16_t BrickEngine::carryOut(Immediate<Op::TaskEnd>) {
    const int task = recorder_.task();
    auto steps = std::make_shared<const Task>(recorder_.end());
    const int slot = brick_.selectedSlot();
    if (interpreter_.running() && interpreter_.slot() == slot && interpreter_.task() == task) {
        stopReplacedProgram();
    }
    slots_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(task)] = std::move(steps);
    stored_ = {stored_.count + 1, slot, task};
    if (callbacks_.downloadDone) callbacks_.downloadDone(0, slot);
    return 0;
}

bool BrickEngine::carryOut(Immediate<Op::TaskRun>, std::int16_t task) {
    const int slot = brick_.selectedSlot();
    const auto& steps = slots_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(task)];
    if (!steps || steps->empty()) return false;
    haltProgram();
    interpreter_.start(steps, slot, task);
    report(TaskEvent::Kind::Run, slot, task);
    return true;
}

bool BrickEngine::carryOut(Immediate<Op::TaskHalt>, std::int16_t task) {
    if (interpreter_.running() && interpreter_.task() == task) haltProgram();
    return true;
}

void BrickEngine::setSwitchedOn(bool on) {
    if (on == switchedOn_) return;
    if (!on) {
        haltProgram();
        recorder_.discard();
        brick_.stopAll();
    }
    switchedOn_ = on;
    if (callbacks_.switchedOnChanged) callbacks_.switchedOnChanged(on);
}

bool BrickEngine::idle() const {
    return !interpreter_.running() && brick_.soundQueue().empty() && !brick_.anyMotorOn();
}

// Inline in advance(), whose loop runs it every brick ms.
inline void BrickEngine::stepProgram() {
    // A task that ends or fails still names itself afterwards, so nothing is kept for the report
    // in the millisecond's common case, a step that goes on.
    try {
        if (interpreter_.tick(brick_) == Interpreter::Tick::Ended) {
            report(TaskEvent::Kind::End, interpreter_.slot(), interpreter_.task());
        }
    } catch (const BrickError& error) {
        report(TaskEvent::Kind::Fail, interpreter_.slot(), interpreter_.task(), error.what());
    }
}

void BrickEngine::advance(int ms) {
    while (ms > 0) {
        // A long pause with the motors off, or a brick left alone, passes in one go when the host
        // lets it: a program that only waits then costs next to nothing per hour of brick time.
        const int quiet = std::min(ms, quietMs());
        if (quiet > 0 && callbacks_.rest(quiet)) {
            brick_.rest(quiet);
            if (interpreter_.running()) interpreter_.wait(quiet);
            ms -= quiet;
            continue;
        }
        brick_.tick();
        if (callbacks_.tick) callbacks_.tick(brick_.clockMs());
        stepProgram();
        --ms;
    }
    brick_.refreshReadings();
}

int BrickEngine::advanceToNextStep() {
    const int ms =
        interpreter_.running() ? std::min(interpreter_.msToNextStep(), kMaxStepMs) : kIdleStepMs;
    advance(ms);
    return ms;
}

std::optional<ProgramPosition> BrickEngine::runningProgram() const {
    if (!interpreter_.running()) return std::nullopt;
    return ProgramPosition{interpreter_.slot(), interpreter_.task(), interpreter_.currentStep()};
}

const Task& BrickEngine::storedTask(int slot, int task) const {
    static const Task empty;
    const auto& steps =
        slots_.at(static_cast<std::size_t>(slot)).at(static_cast<std::size_t>(task));
    return steps ? *steps : empty;
}

}  // namespace vbrick
