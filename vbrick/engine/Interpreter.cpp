/*
 * Runs a stored task by first translating its flat list of steps into a plan of the same length,
 * holding an action and a jump target for each step. Each due step is then carried out from its
 * plan entry alone, without searching for the matching block marker. A task counts as running
 * while task_ is set: ending, failing and being halted all clear it through stop(), but leave the
 * slot, task number and current step readable for the report that follows.
 */
#include "engine/Interpreter.h"

#include <algorithm>
#include <string>

#include "engine/Blocks.h"
#include "engine/BrickError.h"
#include "engine/StepCheck.h"

namespace vbrick {

namespace {

constexpr int kPauseUnitMs = 10;

}  // namespace

void Interpreter::start(std::shared_ptr<const Task> task, int slot, int taskNumber) {
    task_ = std::move(task);
    slot_ = slot;
    taskNumber_ = taskNumber;
    pc_ = 0;
    current_ = 0;
    // A task halted in a pause leaves its remaining wait behind, which would delay the first step
    // of this one.
    waitMs_ = 0;
    repeats_.clear();
    planSteps();
}

void Interpreter::stop() {
    task_.reset();
    repeats_.clear();
}

void Interpreter::planSteps() {
    struct Open {
        int begin;
        // Index of the else marker, or -1 while none has been met.
        int otherwise;
    };
    const Task& steps = *task_;
    plan_.assign(steps.size(), {});
    std::vector<Open> open;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const Step& step = steps[static_cast<std::size_t>(i)];
        Planned& planned = plan_[static_cast<std::size_t>(i)];
        const BlockStep block = blockStep(step.op);
        switch (block.role) {
            case BlockRole::None:
                planned.action = step.op == Op::PauseFor ? Action::Pause : Action::Operate;
                break;
            case BlockRole::Begin:
                planned.action =
                    block.kind->flow == BlockFlow::Repeat ? Action::Count : Action::Test;
                open.push_back({i, -1});
                break;
            case BlockRole::Else:
                planned.action = Action::Jump;
                // A false condition continues after the else marker.
                plan_[static_cast<std::size_t>(open.back().begin)].jump = i + 1;
                open.back().otherwise = i;
                break;
            case BlockRole::End: {
                const Open opened = open.back();
                open.pop_back();
                switch (block.kind->flow) {
                    case BlockFlow::Condition:
                        // With if at 0, else at 2 and end at 4, a false condition jumps from 0 to
                        // 3, and the else marker jumps from 2 to 5.
                        planned.action = Action::Next;
                        // The end of the then-part skips the else-part; without one, a false
                        // condition skips the then-part.
                        plan_[static_cast<std::size_t>(opened.otherwise >= 0 ? opened.otherwise
                                                                             : opened.begin)]
                            .jump = i + 1;
                        break;
                    case BlockFlow::Loop:
                        planned.action = Action::Jump;
                        plan_[static_cast<std::size_t>(opened.begin)].jump = i + 1;
                        planned.jump = opened.begin;
                        break;
                    case BlockFlow::Repeat:
                        planned.action = Action::Repeat;
                        // Going back to the begin itself would read the count again and push a
                        // second counter.
                        planned.jump = opened.begin + 1;
                        break;
                }
                break;
            }
        }
    }
}

Interpreter::Tick Interpreter::nextStep(Brick& brick) {
    // Ending takes a tick of its own: a task of one operation answers Running first and Ended on
    // the next tick.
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
                // The present millisecond is part of the pause: a value of 5 gives 50 ms, so 49
                // are left to wait. A value of 0 still takes 1 ms.
                waitMs_ = std::max(1, checkedValue(brick, step) * kPauseUnitMs) - 1;
                break;
            case Action::Test:
                if (!conditionHolds(brick, step.args)) {
                    pc_ = planned.jump;
                    // Returns early because the increment below would skip the jump's target.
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
                // Zero is tested before the decrement, so an endless repeat stays at 0. A count of
                // 3 falls to 2, 1 and 0 at successive ends, giving three passes.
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

void Interpreter::failStep(const BrickError& error) {
    // Stopping first means that running() is already false when the caller catches the error.
    stop();
    throw BrickError(error.what() + std::string(" (Schritt ") + std::to_string(current_ + 1) + ")");
}

bool Interpreter::conditionHolds(Brick& brick, const std::vector<std::int16_t>& args) const {
    // The arguments are left source and number, relation, then right source and number. Both sides
    // are read anew at every test.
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

int Interpreter::checkedValue(Brick& brick, const Step& step) {
    const int value = brick.value(step.args[0], step.args[1]);
    checkRunTimeValue(step.op, value);
    return value;
}

void Interpreter::countPasses(Brick& brick, const Step& step) {
    // The count is read once on entry, so changing its variable inside the block does not alter
    // the passes left.
    repeats_.push_back(checkedValue(brick, step));
}

}  // namespace vbrick
