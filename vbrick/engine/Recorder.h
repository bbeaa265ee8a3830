#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Step.h"

namespace vbrick {

// Records a task definition from TaskBegin to TaskEnd and checks it as it grows. Any error
// discards the whole definition and throws BrickError naming the step, so the brick is back in
// immediate mode.
class Recorder {
public:
    static constexpr int kMaxSteps = 1000;
    static constexpr int kMaxDepth = 16;

    bool recording() const { return recording_; }
    // The task number given to begin().
    int task() const { return task_; }
    // The steps recorded so far.
    const Task& steps() const { return steps_; }

    // Starts a definition of a task, discarding an unfinished one; BrickEngine has checked the
    // task number.
    void begin(std::int16_t task);
    // Appends one call as the next step; only while recording.
    void record(Op op, std::string_view motors, std::vector<std::int16_t> args);
    // Closes the definition and hands over its steps. Throws while a block is still open.
    Task end();
    void discard();

private:
    struct OpenBlock {
        const BlockKind* kind;
        int step;  // counted from 1
        bool hasElse = false;
    };

    // Checks how the step opens, continues or closes a block and answers its depth.
    int placeInBlocks(Op op, int stepNumber);
    void requireInnermost(Op op, const BlockKind& kind) const;

    bool recording_ = false;
    int task_ = 0;
    Task steps_;
    std::vector<OpenBlock> open_;
};

}  // namespace vbrick
