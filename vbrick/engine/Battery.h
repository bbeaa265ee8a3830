#pragma once

#include <cstdint>

namespace vbrick {

// The brick's batteries, read in bars from 5 (full) to 0. Motor running time drains them.
class Battery {
public:
    static constexpr int kFullBars = 5;
    static constexpr std::int64_t kMsPerBar = 20 * 60 * 1000;

    void drain(int motorRunningMs) { runningMs_ += motorRunningMs; }
    void replace() { runningMs_ = 0; }
    int bars() const;

private:
    std::int64_t runningMs_ = 0;
};

}  // namespace vbrick
