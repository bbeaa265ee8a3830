#include "engine/Interpreter.h"

#include <algorithm>
#include <limits>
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
        switch (steps[static_cast<std::size_t>(i)].op) {
            case Op::IfBlockBegin:
            case Op::WhileBlockBegin:
            case Op::RepeatBlockBegin:
                open.push_back({i, -1});
                break;
            case Op::IfBlockElse:
                // A false condition continues after the else marker.
                jump_[static_cast<std::size_t>(open.back().begin)] = i + 1;
                open.back().otherwise = i;
                break;
            case Op::IfBlockEnd: {
                const Open block = open.back();
                open.pop_back();
                // The end of the then-part skips the else-part; without one, a false condition
                // skips the then-part.
                const int leaver = block.otherwise >= 0 ? block.otherwise : block.begin;
                jump_[static_cast<std::size_t>(leaver)] = i + 1;
                break;
            }
            case Op::WhileBlockEnd:
                jump_[static_cast<std::size_t>(open.back().begin)] = i + 1;
                jump_[static_cast<std::size_t>(i)] = open.back().begin;
                open.pop_back();
                break;
            case Op::RepeatBlockEnd:
                jump_[static_cast<std::size_t>(i)] = open.back().begin + 1;
                open.pop_back();
                break;
            default:
                break;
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
    const std::vector<std::int16_t>& args = step.args;
    const std::string_view name = operationName(step.op);
    const int jump = jump_[static_cast<std::size_t>(pc_)];
    int next = pc_ + 1;
    int durationMs = 1;
    switch (step.op) {
        case Op::IfBlockBegin:
        case Op::WhileBlockBegin:
            if (!conditionHolds(brick, args)) next = jump;
            break;
        case Op::IfBlockElse:
        case Op::WhileBlockEnd:
            next = jump;
            break;
        case Op::IfBlockEnd:
            break;
        case Op::RepeatBlockBegin: {
            const int count = brick.value(args[0], args[1]);
            requireInRange(name, "ungültige Anzahl", count, 0,
                           std::numeric_limits<std::int16_t>::max());
            repeats_.push_back(count);
            break;
        }
        case Op::RepeatBlockEnd: {
            int& left = repeats_.back();
            if (left == 0 || --left > 0) {
                next = jump;
            } else {
                repeats_.pop_back();
            }
            break;
        }
        case Op::PauseFor: {
            const int time = brick.value(args[0], args[1]);
            requireInRange(name, "ungültige Zeit", time, 0,
                           std::numeric_limits<std::int16_t>::max());
            durationMs = std::max(1, time * kPauseUnitMs);
            break;
        }
        default:
            brick.perform(step);
            break;
    }
    pc_ = next;
    return durationMs;
}

}  // namespace vbrick
