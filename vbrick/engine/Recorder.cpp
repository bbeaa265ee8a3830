/*
 * Grows a task definition call by call, keeping the steps and a stack of open blocks in parallel.
 * Each call is checked for length, then arguments, then block nesting, and joins the steps only
 * when it passes all three. Any error empties both and ends recording, so a new definition has to
 * start with begin().
 */
#include "engine/Recorder.h"

#include <string>

#include "engine/BrickError.h"
#include "engine/StepCheck.h"

namespace vbrick {

namespace {

std::string blockName(const BlockKind& kind) {
    // Appended rather than joined with +, which GCC 12 at -O3 takes for an overlapping copy.
    return std::string("'").append(kind.name).append("'");
}

std::string stepSuffix(int stepNumber) {
    return " (Schritt " + std::to_string(stepNumber) + ")";
}

}  // namespace

void Recorder::begin(std::int16_t task) {
    discard();
    recording_ = true;
    task_ = task;
}

void Recorder::record(Op op, std::string_view motors, std::vector<std::int16_t> args) {
    const int stepNumber = static_cast<int>(steps_.size()) + 1;
    try {
        // The number is that of the step about to be added: step 1000 is still accepted, step 1001
        // throws.
        if (stepNumber > kMaxSteps) {
            throw BrickError(std::string(operationName(op)) + ": eine Aufgabe hat höchstens " +
                             std::to_string(kMaxSteps) + " Schritte");
        }
        Step step = makeStep(op, motors, std::move(args));
        step.depth = placeInBlocks(op, stepNumber);
        steps_.push_back(std::move(step));
    } catch (const BrickError& error) {
        discard();
        throw BrickError(error.what() + stepSuffix(stepNumber));
    }
}

Task Recorder::end() {
    if (!recording_) throw BrickError("TaskEnd: es wird keine Aufgabe aufgezeichnet");
    if (!open_.empty()) {
        // A copy, because discard() empties the stack while the message still needs the block's
        // kind and step.
        const OpenBlock block = open_.back();
        discard();
        throw BrickError("TaskEnd: Block " + blockName(*block.kind) + " ist noch offen" +
                         stepSuffix(block.step));
    }
    Task task = std::move(steps_);
    // Also clears the moved-from list, whose contents are otherwise unspecified.
    discard();
    return task;
}

void Recorder::discard() {
    recording_ = false;
    steps_.clear();
    open_.clear();
}

void Recorder::requireInnermost(Op op, const BlockKind& kind) const {
    const std::string name(operationName(op));
    if (open_.empty()) throw BrickError(name + ": kein Block " + blockName(kind) + " ist offen");
    const OpenBlock& innermost = open_.back();
    // Kinds are compared by address, so each kind must exist as one shared object.
    if (innermost.kind != &kind) {
        throw BrickError(name + ": zuerst muss Block " + blockName(*innermost.kind) +
                         stepSuffix(innermost.step) + " geschlossen werden");
    }
}

// The depth is taken before the stack changes, which puts a block's own steps at its outer depth:
// a first repeat begin gets 0, its body 1, and its end 1 - 1 = 0.
int Recorder::placeInBlocks(Op op, int stepNumber) {
    const int depth = static_cast<int>(open_.size());
    const BlockStep block = blockStep(op);
    switch (block.role) {
        case BlockRole::None:
            return depth;
        case BlockRole::Begin:
            // With 16 blocks open, a seventeenth is refused.
            if (depth == kMaxDepth) {
                throw BrickError(std::string(operationName(op)) + ": mehr als " +
                                 std::to_string(kMaxDepth) + " Blöcke ineinander");
            }
            open_.push_back({block.kind, stepNumber});
            return depth;
        case BlockRole::Else:
            requireInnermost(op, *block.kind);
            if (open_.back().hasElse) {
                throw BrickError(std::string(operationName(op)) + ": Block " +
                                 blockName(*block.kind) + stepSuffix(open_.back().step) +
                                 " hat schon einen Sonst-Teil");
            }
            open_.back().hasElse = true;
            return depth - 1;
        case BlockRole::End:
            requireInnermost(op, *block.kind);
            open_.pop_back();
            return depth - 1;
    }
    return depth;
}

}  // namespace vbrick
