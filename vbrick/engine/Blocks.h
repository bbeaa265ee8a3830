#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/Step.h"

namespace vbrick {

// How a running block passes control.
enum class BlockFlow {
    // The begin tests its condition; a false one goes past the else marker, or past the end.
    // The else marker, reached from the then-part, goes past the end.
    Condition,
    // The begin tests its condition; a false one goes past the end. The end goes back to the
    // begin, which tests again.
    Loop,
    // The begin counts the passes; the end goes back to the step after the begin while passes
    // are left.
    Repeat,
};

// A kind of block: the operations that open, divide and close it, the name the brick's messages
// give it and how it passes control. The recorder pairs the steps by it and the interpreter runs
// them by it.
struct BlockKind {
    Op begin;
    std::optional<Op> otherwise;
    Op end;
    std::string_view name;
    BlockFlow flow;
};

inline constexpr std::array kBlockKinds{
    BlockKind{Op::IfBlockBegin, Op::IfBlockElse, Op::IfBlockEnd, "Wenn", BlockFlow::Condition},
    BlockKind{Op::WhileBlockBegin, std::nullopt, Op::WhileBlockEnd, "Solange", BlockFlow::Loop},
    BlockKind{Op::RepeatBlockBegin, std::nullopt, Op::RepeatBlockEnd, "Wiederholen",
              BlockFlow::Repeat},
};

// What a step does to the block it belongs to.
enum class BlockRole { None, Begin, Else, End };

struct BlockStep {
    const BlockKind* kind = nullptr;  // null for a step that is no block operation
    BlockRole role = BlockRole::None;
};

constexpr BlockStep blockStep(Op op) {
    for (const BlockKind& kind : kBlockKinds) {
        if (op == kind.begin) return {&kind, BlockRole::Begin};
        if (op == kind.otherwise) return {&kind, BlockRole::Else};
        if (op == kind.end) return {&kind, BlockRole::End};
    }
    return {};
}

}  // namespace vbrick
