#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "engine/Brick.h"

namespace vbrick {

// The brick's sensors and motors at one moment of brick time.
struct ChartSample {
    std::int64_t ms = 0;
    std::array<SensorState, spirit::kSensorCount> sensors{};
    Motors motors{};
};

// The samples of the last kSpanMs of brick time, oldest first.
class ChartHistory {
public:
    static constexpr std::int64_t kSpanMs = 20'000;

    // Keeps the sample when its time is later than the last one's, and forgets those that fell
    // out of the span, all but one, so that lines still reach the span's beginning.
    bool record(const ChartSample& sample);
    // Whether the chart still travels to the left as brick time goes on: the first sample, unless
    // it is blank, or a change of a reading or a motor lies within the span. Otherwise every line
    // runs level across the whole span and the picture stays the same.
    bool moving() const { return !samples_.empty() && latestMs() - lastChangeMs_ < kSpanMs; }
    const std::deque<ChartSample>& samples() const { return samples_; }
    std::int64_t latestMs() const { return samples_.empty() ? 0 : samples_.back().ms; }

private:
    std::deque<ChartSample> samples_;
    std::int64_t lastChangeMs_ = -kSpanMs;
};

}  // namespace vbrick
