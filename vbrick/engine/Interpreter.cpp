/*
 * Prepares a stored task for running and supports its execution. On start the steps are translated
 * once into a plan of the same length, which gives each step an action and, where control can
 * leave the straight order, the index to jump to. Running then needs no search for matching block
 * ends. Pass counts of repeat blocks lie on a stack, so that nested blocks keep their own.
 */
#include "engine/Interpreter.h"

#include <string>

#include "engine/Blocks.h"
#include "engine/BrickError.h"
#include "engine/StepCheck.h"

namespace vbrick {

// The task must not be null: planSteps() reads it, so it runs after task_ is set. Sharing
// ownership keeps the steps alive while they run.
void Interpreter::start(std::shared_ptr<const Task> task, int slot, int taskNumber) {
    task_ = std::move(task);
    slot_ = slot;
    taskNumber_ = taskNumber;
    pc_ = 0;
    current_ = 0;
    waitMs_ = 0;
    repeats_.clear();
    planSteps();
}

// Slot, task number and current step stay, because the engine's halt and failure reports read them
// after the stop.
void Interpreter::stop() {
    task_.reset();
    repeats_.clear();
}

// One pass with a stack of open blocks fills in the jumps. The blocks must be properly nested,
// since an else or end looks at the top of the stack unchecked. A jump may equal the number of
// steps when a block closes the task.
void Interpreter::planSteps() {
    struct Open {
        int begin;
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
                // -1 means that no else marker has been met yet.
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
                // With begin at 0, else at 2 and end at 4, a false condition jumps to 3 and the
                // else marker to 5.
                switch (block.kind->flow) {
                    case BlockFlow::Condition:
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
                        // Goes past the begin, which would otherwise push a new count on each
                        // pass.
                        planned.jump = opened.begin + 1;
                        break;
                }
                break;
            }
        }
    }
}

// current_ counts from 0 and survives stop(); the message counts from 1.
void Interpreter::failStep(const BrickError& error) {
    stop();
    throw BrickError(error.what() + std::string(" (Schritt ") + std::to_string(current_ + 1) + ")");
}

// A variable or sensor value is known only now, so its range is checked at each read.
int Interpreter::checkedValue(Brick& brick, const Step& step) {
    const int value = brick.value(step.args[0], step.args[1]);
    checkRunTimeValue(step.op, value);
    return value;
}

// The count is read once on entry, so changing its variable inside the block does not alter the
// number of passes.
void Interpreter::countPasses(Brick& brick, const Step& step) {
    repeats_.push_back(checkedValue(brick, step));
}

}  // namespace vbrick
