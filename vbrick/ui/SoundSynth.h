#pragma once

#include <cstdint>
#include <vector>

#include "engine/Sound.h"

namespace vbrick {

// Sounds are made at CD rate, so that even the highest tone a program may ask for (20 kHz) lies
// below half the rate and does not fold back into an audible one.
inline constexpr int kSoundSampleRate = 44100;

// The brick's sound as 16-bit mono samples at kSoundSampleRate: a sine for a tone, and for a
// preset its segments in order, each gliding from its start to its end frequency. Every stretch
// of sound fades in and out over a few milliseconds, so nothing clicks where sounds meet.
std::vector<std::int16_t> synthesize(const Sound& sound);

}  // namespace vbrick
