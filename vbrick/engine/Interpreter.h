#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Brick.h"
#include "engine/BrickError.h"
#include "engine/Step.h"

namespace vbrick {

class BrickError;

// Runs one recorded task on the brick in brick time. Every step it passes costs 1 ms: an
// operation, the test of a block's condition, and each else or end marker reached in order. A
// pause lasts its time in units of 10 ms instead. A task that runs past its last step ends.
class Interpreter {
public:
    enum class Tick { Idle, Running, Ended };

    // Starts the task from its first step; the task must not be empty and must be balanced, as
    // the recorder leaves it.
    void start(std::shared_ptr<const Task> task, int slot, int taskNumber);
    void stop();

    bool running() const { return task_ != nullptr; }
    // The task's slot and number, kept after it stops until the next one starts.
    int slot() const { return slot_; }
    int task() const { return taskNumber_; }
    // The index of the step that occupies the present millisecond.
    int currentStep() const { return current_; }
    // Brick ms until the next step begins, or the task ends: what is left of the present step's
    // time. Only a halt of the task cuts it short.
    int msToNextStep() const { return waitMs_ + 1; }
    // Lets ms of the present step's time pass at once, as many ticks would; ms must be below
    // msToNextStep().
    void wait(int ms) { waitMs_ -= ms; }

    // One millisecond: runs the step that falls due, if any. A step that fails stops the task
    // and throws BrickError naming the step. Called every ms, so the ms without a step due cost
    // no call.
    Tick tick(Brick& brick) {
        if (!task_) return Tick::Idle;
        if (waitMs_ > 0) {
            --waitMs_;
            return Tick::Running;
        }
        return nextStep(brick);
    }

private:
    static constexpr int kPauseUnitMs = 10;
    // What the interpreter does at a step. Worked out from the step's operation and its block
    // once, when the task starts, rather than looked up in the block kinds at every step.
    enum class Action {
        Operate,  // an operation for the brick
        Pause,
        Test,    // an if or while begin: a false condition goes to jump
        Count,   // a repeat begin
        Jump,    // an else marker or a while end
        Next,    // an if end
        Repeat,  // a repeat end: back to jump while passes are left
    };
    struct Planned {
        Action action = Action::Operate;
        // Where control goes when it leaves the straight path.
        int jump = 0;
    };

    // Carries out the step at pc_ and moves pc_ on, or ends the task past its last step. Inline
    // with the condition it tests, as the engine's loop runs a step nearly every brick ms.
    Tick nextStep(Brick& brick);
    // Stops the task and throws the error of its step at current_ again, naming the step. Apart
    // from nextStep, so that the step's way through it needs no room for the message.
    [[noreturn]] void failStep(const BrickError& error);
    // The value of a pause or repeat step, checked by its operation's rule as it is read.
    static int checkedValue(Brick& brick, const Step& step);
    // A repeat block begins: its passes are counted from its step's value.
    void countPasses(Brick& brick, const Step& step);
    bool conditionHolds(Brick& brick, const std::vector<std::int16_t>& args) const;
    void planSteps();

    std::shared_ptr<const Task> task_;
    std::vector<Planned> plan_;
    // Passes left of each open repeat block, innermost last; 0 repeats until stopped.
    std::vector<int> repeats_;
    int slot_ = 0;
    int taskNumber_ = 0;
    int pc_ = 0;
    int current_ = 0;
    int waitMs_ = 0;
};

inline bool Interpreter::conditionHolds(Brick& brick, const std::vector<std::int16_t>& args) const {
    const std::int16_t left = brick.value(args[0], args[1]);
    const std::int16_t right = brick.value(args[3], args[4]);
    switch (static_cast<Relation>(args[2])) {
        case Relation::Greater:
            return left > right;
        case Relation::Less:
            return left < right;
        case Relation::Equal:
            return left == right;
        default:
            return left != right;
    }
}

inline Interpreter::Tick Interpreter::nextStep(Brick& brick) {
    if (pc_ >= static_cast<int>(task_->size())) {
        stop();
        return Tick::Ended;
    }
    current_ = pc_;
    const Step& step = (*task_)[static_cast<std::size_t>(pc_)];
    const Planned& planned = plan_[static_cast<std::size_t>(pc_)];
    // Every step but a pause takes this millisecond alone.
    waitMs_ = 0;
    try {
        switch (planned.action) {
            case Action::Operate:
                brick.perform(step);
                break;
            case Action::Pause:
                waitMs_ = std::max(1, checkedValue(brick, step) * kPauseUnitMs) - 1;
                break;
            case Action::Test:
                if (!conditionHolds(brick, step.args)) {
                    pc_ = planned.jump;
                    return Tick::Running;
                }
                break;
            case Action::Count:
                countPasses(brick, step);
                break;
            case Action::Jump:
                pc_ = planned.jump;
                return Tick::Running;
            case Action::Next:
                break;
            case Action::Repeat: {
                int& left = repeats_.back();
                if (left == 0 || --left > 0) {
                    pc_ = planned.jump;
                    return Tick::Running;
                }
                repeats_.pop_back();
                break;
            }
        }
    } catch (const BrickError& error) {
        failStep(error);
    }
    ++pc_;
    return Tick::Running;
}

}  // namespace vbrick
