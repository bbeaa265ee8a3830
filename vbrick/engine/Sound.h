#pragma once

#include <span>
#include <string_view>

#include "BrickOperations.h"

namespace vbrick {

// One sound of the brick's queue: a tone of a frequency, or one of the built-in presets.
struct Sound {
    enum class Kind { Tone, Preset };

    Kind kind = Kind::Tone;
    int hertz = 0;   // tones only
    int preset = 0;  // presets only
    int durationMs = 0;

    static Sound tone(int hertz, int durationMs);
    static Sound fromPreset(int preset);

    bool operator==(const Sound&) const = default;
};

// A stretch of a preset's sound: a tone gliding linearly from startHertz to endHertz;
// 0 Hz throughout is silence.
struct SoundSegment {
    int startHertz;
    int endHertz;
    int durationMs;
};

// How a built-in preset sounds: its German name and its segments, played in order.
struct PresetSound {
    std::string_view name;
    std::span<const SoundSegment> segments;
    int durationMs() const;
};

// Preset 0 a short click, 1 two beeps, 2 a falling sweep, 3 a rising sweep, 4 a low buzz,
// 5 a fast rising sweep (the confirmation sound). The number must lie in 0 to spirit::kPresetCount
// - 1.
const PresetSound& presetSound(int preset);

}  // namespace vbrick
