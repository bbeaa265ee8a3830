/*
 * Each full 20 minutes drained costs one bar, down to 0.
 */
#include "engine/Battery.h"

#include <algorithm>

namespace vbrick {

int Battery::bars() const {
    return static_cast<int>(std::max<std::int64_t>(0, kFullBars - runningMs_ / kMsPerBar));
}

}  // namespace vbrick
