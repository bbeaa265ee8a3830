#pragma once

#include <vector>

#include "engine/Callbacks.h"

namespace vbrick {

// Several hosts listen to one brick (the journal, the brick window, its sound output); the
// engine takes one set of callbacks, so this joins them into one that calls each in turn.
class BrickListeners {
public:
    void add(BrickCallbacks listener) { listeners_.push_back(std::move(listener)); }
    // A callback stays empty when no listener has it, so the engine skips it.
    BrickCallbacks combined() const;

private:
    std::vector<BrickCallbacks> listeners_;
};

}  // namespace vbrick
