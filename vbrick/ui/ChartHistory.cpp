#include "ui/ChartHistory.h"

namespace vbrick {

bool ChartHistory::record(const ChartSample& sample) {
    if (!samples_.empty() && sample.ms <= samples_.back().ms) return false;
    samples_.push_back(sample);
    const std::int64_t from = sample.ms - kSpanMs;
    while (samples_.size() > 1 && samples_[1].ms <= from) samples_.pop_front();
    return true;
}

}  // namespace vbrick
