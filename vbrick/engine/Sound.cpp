/*
 * Describes the built-in sounds as tables of segments and builds queue entries from them. A tone
 * carries the duration it is given, while a preset's duration is added up from its segments, so
 * changing a table also changes how long the queue plays it.
 */
#include "engine/Sound.h"

#include <array>

namespace vbrick {

namespace {

constexpr std::array<SoundSegment, 2> click{{{2000, 2000, 10}, {0, 0, 40}}};
constexpr std::array<SoundSegment, 3> twoBeeps{{{880, 880, 100}, {0, 0, 100}, {880, 880, 100}}};
constexpr std::array<SoundSegment, 1> fallingSweep{{{1600, 400, 400}}};
constexpr std::array<SoundSegment, 1> risingSweep{{{400, 1600, 400}}};
constexpr std::array<SoundSegment, 1> lowBuzz{{{110, 110, 500}}};
constexpr std::array<SoundSegment, 1> fastRisingSweep{{{500, 2000, 250}}};

// The position is the preset number. The spans only point at the arrays above, which live as long
// as the program.
const std::array<PresetSound, spirit::kPresetCount> presets{{
    {"Klick", click},
    {"Zwei Pieptöne", twoBeeps},
    {"Fallender Ton", fallingSweep},
    {"Steigender Ton", risingSweep},
    {"Tiefes Brummen", lowBuzz},
    {"Schnell steigender Ton", fastRisingSweep},
}};

}  // namespace

int PresetSound::durationMs() const {
    int total = 0;
    for (const SoundSegment& segment : segments) total += segment.durationMs;
    return total;
}

const PresetSound& presetSound(int preset) {
    // A negative number becomes a huge index in the cast, so at() throws std::out_of_range for it
    // too.
    return presets.at(static_cast<std::size_t>(preset));
}

Sound Sound::tone(int hertz, int durationMs) {
    return {Kind::Tone, hertz, 0, durationMs};
}

Sound Sound::fromPreset(int preset) {
    return {Kind::Preset, 0, preset, presetSound(preset).durationMs()};
}

}  // namespace vbrick
