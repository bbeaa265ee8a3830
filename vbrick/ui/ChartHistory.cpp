/*
 * Keeps a sliding window of samples in strictly rising time order and notes when their values last
 * changed, the moment that moving() measures against the span.
 */
#include "ui/ChartHistory.h"

#include <algorithm>

namespace vbrick {

namespace {

bool sameValues(const ChartSample& a, const ChartSample& b) {
    const auto sameSensor = [](const SensorState& x, const SensorState& y) {
        return x.kind == y.kind && x.mode == y.mode && x.reading == y.reading;
    };
    return a.motors == b.motors &&
           std::equal(a.sensors.begin(), a.sensors.end(), b.sensors.begin(), sameSensor);
}

bool blank(const ChartSample& sample) {
    return std::none_of(sample.motors.begin(), sample.motors.end(),
                        [](const MotorState& motor) { return motor.on; }) &&
           std::all_of(sample.sensors.begin(), sample.sensors.end(),
                       [](const SensorState& sensor) { return sensor.kind == SensorKind::None; });
}

}  // namespace

bool ChartHistory::record(const ChartSample& sample) {
    if (!samples_.empty() && sample.ms <= samples_.back().ms) return false;
    // A chart that begins blank, no sensor set up and every motor off, shows nothing that travels.
    if (samples_.empty() ? !blank(sample) : !sameValues(sample, samples_.back())) {
        lastChangeMs_ = sample.ms;
    }
    // Appended only after the comparison above, which needs back() to be the previous sample.
    samples_.push_back(sample);
    // With samples at 0, 5000 and 26000 ms, from is 6000: the sample at 0 goes, while 5000 stays
    // to carry the lines to the left edge.
    const std::int64_t from = sample.ms - kSpanMs;
    while (samples_.size() > 1 && samples_[1].ms <= from) samples_.pop_front();
    return true;
}

}  // namespace vbrick
