#include "engine/BrickEngine.h"

#include "engine/BrickError.h"

namespace vbrick {

BrickEngine::BrickEngine(SensorInput& input, std::uint32_t seed)
    : brick_(input, seed, callbacks_) {}

void BrickEngine::requireSwitchedOn() const {
    if (!switchedOn_) throw BrickError("Der Baustein antwortet nicht.");
}

bool BrickEngine::act(Op op, std::string_view motors, std::vector<std::int16_t> args) {
    requireSwitchedOn();
    if (recorder_.recording()) {
        recorder_.record(op, motors, std::move(args));
        return true;
    }
    return brick_.perform(makeStep(op, motors, std::move(args)));
}

void BrickEngine::report(TaskEvent::Kind kind, int slot, int task, std::string message) {
    if (callbacks_.taskEvent) callbacks_.taskEvent({kind, slot, task, std::move(message)});
}

void BrickEngine::haltProgram() {
    if (!interpreter_.running()) return;
    interpreter_.stop();
    report(TaskEvent::Kind::Halt, interpreter_.slot(), interpreter_.task());
}

bool BrickEngine::motorsOn(std::string_view motors) {
    return act(Op::MotorsOn, motors, {});
}
bool BrickEngine::motorsOff(std::string_view motors) {
    return act(Op::MotorsOff, motors, {});
}
bool BrickEngine::motorsForward(std::string_view motors) {
    return act(Op::MotorsForward, motors, {});
}
bool BrickEngine::motorsBackward(std::string_view motors) {
    return act(Op::MotorsBackward, motors, {});
}
bool BrickEngine::motorsFlip(std::string_view motors) {
    return act(Op::MotorsFlip, motors, {});
}
bool BrickEngine::motorsPower(std::string_view motors, std::int16_t source, std::int16_t number) {
    return act(Op::MotorsPower, motors, {source, number});
}
bool BrickEngine::soundTone(std::int16_t hertz, std::int16_t duration) {
    return act(Op::SoundTone, {hertz, duration});
}
bool BrickEngine::soundPreset(std::int16_t preset) {
    return act(Op::SoundPreset, {preset});
}
bool BrickEngine::variableAssign(std::int16_t variable, std::int16_t source, std::int16_t number) {
    return act(Op::VariableAssign, {variable, source, number});
}
bool BrickEngine::variableAdd(std::int16_t variable, std::int16_t source, std::int16_t number) {
    return act(Op::VariableAdd, {variable, source, number});
}
bool BrickEngine::auxiliarySetting(std::int16_t source, std::int16_t number) {
    return act(Op::AuxiliarySetting, {source, number});
}
bool BrickEngine::sensorKind(std::int16_t sensor, std::int16_t kind) {
    return act(Op::SensorKind, {sensor, kind});
}
bool BrickEngine::sensorScaling(std::int16_t sensor, std::int16_t mode, std::int16_t third) {
    return act(Op::SensorScaling, {sensor, mode, third});
}
bool BrickEngine::ifBlockBegin(std::int16_t source1, std::int16_t number1, std::int16_t relation,
                               std::int16_t source2, std::int16_t number2) {
    return act(Op::IfBlockBegin, {source1, number1, relation, source2, number2});
}
bool BrickEngine::ifBlockElse() {
    return act(Op::IfBlockElse, {});
}
bool BrickEngine::ifBlockEnd() {
    return act(Op::IfBlockEnd, {});
}
bool BrickEngine::repeatBlockBegin(std::int16_t source, std::int16_t count) {
    return act(Op::RepeatBlockBegin, {source, count});
}
bool BrickEngine::repeatBlockEnd() {
    return act(Op::RepeatBlockEnd, {});
}
bool BrickEngine::whileBlockBegin(std::int16_t source1, std::int16_t number1, std::int16_t relation,
                                  std::int16_t source2, std::int16_t number2) {
    return act(Op::WhileBlockBegin, {source1, number1, relation, source2, number2});
}
bool BrickEngine::whileBlockEnd() {
    return act(Op::WhileBlockEnd, {});
}
bool BrickEngine::pauseFor(std::int16_t source, std::int16_t time) {
    return act(Op::PauseFor, {source, time});
}

std::int16_t BrickEngine::batteryLevel() {
    requireSwitchedOn();
    return static_cast<std::int16_t>(brick_.batteryBars());
}

bool BrickEngine::emergencyStop() {
    requireSwitchedOn();
    haltProgram();
    brick_.stopAll();
    return true;
}

bool BrickEngine::programSlot(std::int16_t slot) {
    requireSwitchedOn();
    checkArguments(Op::ProgramSlot, {slot});
    // Only one program ever runs: choosing a slot stops whatever runs.
    haltProgram();
    brick_.selectSlot(slot);
    return true;
}

bool BrickEngine::taskBegin(std::int16_t task) {
    requireSwitchedOn();
    recorder_.begin(task);
    return true;
}

std::int16_t BrickEngine::taskEnd() {
    requireSwitchedOn();
    const int task = recorder_.task();
    auto steps = std::make_shared<const Task>(recorder_.end());
    const int slot = brick_.selectedSlot();
    if (interpreter_.running() && interpreter_.slot() == slot && interpreter_.task() == task) {
        haltProgram();
    }
    slots_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(task)] = std::move(steps);
    stored_ = {stored_.count + 1, slot, task};
    if (callbacks_.downloadDone) callbacks_.downloadDone(0, slot);
    return 0;
}

bool BrickEngine::taskRun(std::int16_t task) {
    requireSwitchedOn();
    checkArguments(Op::TaskRun, {task});
    const int slot = brick_.selectedSlot();
    const auto& steps = slots_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(task)];
    if (!steps || steps->empty()) return false;
    haltProgram();
    interpreter_.start(steps, slot, task);
    report(TaskEvent::Kind::Run, slot, task);
    return true;
}

bool BrickEngine::taskHalt(std::int16_t task) {
    requireSwitchedOn();
    checkArguments(Op::TaskHalt, {task});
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
}

void BrickEngine::advance(int ms) {
    for (int i = 0; i < ms; ++i) {
        brick_.tick();
        if (callbacks_.tick) callbacks_.tick(brick_.clockMs());
        stepProgram();
    }
    brick_.refreshReadings();
}

void BrickEngine::stepProgram() {
    const int slot = interpreter_.slot();
    const int task = interpreter_.task();
    try {
        if (interpreter_.tick(brick_) == Interpreter::Tick::Ended) {
            report(TaskEvent::Kind::End, slot, task);
        }
    } catch (const BrickError& error) {
        report(TaskEvent::Kind::Fail, slot, task, error.what());
    }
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
