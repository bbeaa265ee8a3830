#include "engine/Interpreter.h"

#include <algorithm>
#include <string>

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
    waitMs_ = 0;
    repeats_.clear();
    mapBlocks();
}

void Interpreter::stop() {
    task_.reset();
    repeats_.clear();
}

void Interpreter::mapBlocks() {
    struct Open {
        int begin;
        int otherwise;
    };
    const Task& steps = *task_;
    jump_.assign(steps.size(), 0);
    std::vector<Open> open;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const BlockStep block = blockStep(steps[static_cast<std::size_t>(i)].op);
        switch (block.role) {
            case BlockRole::None:
                break;
            case BlockRole::Begin:
                open.push_back({i, -1});
                break;
            case BlockRole::Else:
                // A false condition continues after the else marker.
                jump_[static_cast<std::size_t>(open.back().begin)] = i + 1;
                open.back().otherwise = i;
                break;
            case BlockRole::End: {
                const Open opened = open.back();
                open.pop_back();
                switch (block.kind->flow) {
                    case BlockFlow::Condition:
                        // The end of the then-part skips the else-part; without one, a false
                        // condition skips the then-part.
                        jump_[static_cast<std::size_t>(
                            opened.otherwise >= 0 ? opened.otherwise : opened.begin)] = i + 1;
                        break;
                    case BlockFlow::Loop:
                        jump_[static_cast<std::size_t>(opened.begin)] = i + 1;
                        jump_[static_cast<std::size_t>(i)] = opened.begin;
                        break;
                    case BlockFlow::Repeat:
                        jump_[static_cast<std::size_t>(i)] = opened.begin + 1;
                        break;
                }
                break;
            }
        }
    }
}

Interpreter::Tick Interpreter::tick(Brick& brick) {
    if (!task_) return Tick::Idle;
    if (waitMs_ > 0) {
        --waitMs_;
        return Tick::Running;
    }
    if (pc_ >= static_cast<int>(task_->size())) {
        stop();
        return Tick::Ended;
    }
    current_ = pc_;
    try {
        waitMs_ = execute(brick) - 1;
    } catch (const BrickError& error) {
        stop();
        throw BrickError(error.what() + std::string(" (Schritt ") + std::to_string(current_ + 1) +
                         ")");
    }
    return Tick::Running;
}

bool Interpreter::conditionHolds(Brick& brick, const std::vector<std::int16_t>& args) const {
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

int Interpreter::execute(Brick& brick) {
    const Step& step = (*task_)[static_cast<std::size_t>(pc_)];
    const BlockStep block = blockStep(step.op);
    int durationMs = 1;
    if (block.kind) {
        pc_ = passBlockStep(brick, step, block);
    } else if (step.op == Op::PauseFor) {
        const int time = brick.value(step.args[0], step.args[1]);
        checkRunTimeValue(step.op, time);
        durationMs = std::max(1, time * kPauseUnitMs);
        ++pc_;
    } else {
        brick.perform(step);
        ++pc_;
    }
    return durationMs;
}

int Interpreter::passBlockStep(Brick& brick, const Step& step, BlockStep block) {
    const std::vector<std::int16_t>& args = step.args;
    const int jump = jump_[static_cast<std::size_t>(pc_)];
    const int next = pc_ + 1;
    switch (block.role) {
        case BlockRole::Begin:
            if (block.kind->flow == BlockFlow::Repeat) {
                const int count = brick.value(args[0], args[1]);
                checkRunTimeValue(step.op, count);
                repeats_.push_back(count);
                return next;
            }
            return conditionHolds(brick, args) ? next : jump;
        case BlockRole::Else:
            return jump;
        case BlockRole::End:
            switch (block.kind->flow) {
                case BlockFlow::Condition:
                    return next;
                case BlockFlow::Loop:
                    return jump;
                case BlockFlow::Repeat: {
                    int& left = repeats_.back();
                    if (left == 0 || --left > 0) return jump;
                    repeats_.pop_back();
                    return next;
                }
            }
            break;
        case BlockRole::None:
            break;
    }
    return next;
}

}  // namespace vbrick
