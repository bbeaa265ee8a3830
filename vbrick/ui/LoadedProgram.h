#pragma once

#include "engine/BrickEngine.h"

namespace vbrick {

// Which program the brick window shows: the selected slot as the latest download left it. Every
// download counts up, so while the key stays the same the stored steps are the same, and what a
// part of the window worked out from them still holds without looking at the steps again.
struct LoadedProgram {
    int slot = -1;
    int downloads = -1;

    static LoadedProgram of(const BrickEngine& engine) {
        return {engine.brick().selectedSlot(), engine.storedDefinitions().count};
    }
    bool operator==(const LoadedProgram&) const = default;
};

}  // namespace vbrick
