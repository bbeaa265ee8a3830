/*
 * Turns a sound into samples by running one phase through a list of segments, where a plain tone
 * is a list of one. Silent segments become zeros and restart the phase. Each sounding segment is
 * made at full strength first and then faded only at the ends that border on silence.
 */
#include "ui/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace vbrick {

namespace {

constexpr double kAmplitude = 0.4 * 32767.0;
// 220 samples, as the half is cut off.
constexpr int kFadeSamples = kSoundSampleRate * 5 / 1000;

bool silent(const SoundSegment& segment) {
    return segment.startHertz == 0 && segment.endHertz == 0;
}

// Linear ramps at both ends, at most a quarter of the stretch each.
void fade(std::span<std::int16_t> samples, bool fadeIn, bool fadeOut) {
    // A stretch of 441 samples gets ramps of 110. Below 4 samples the length is 0 and the loop,
    // with its division, does not run.
    const int length = std::min<int>(kFadeSamples, static_cast<int>(samples.size()) / 4);
    for (int i = 0; i < length; ++i) {
        const double gain = static_cast<double>(i) / length;
        const auto index = static_cast<std::size_t>(i);
        if (fadeIn) samples[index] = static_cast<std::int16_t>(samples[index] * gain);
        if (fadeOut) {
            std::int16_t& last = samples[samples.size() - 1 - index];
            last = static_cast<std::int16_t>(last * gain);
        }
    }
}

}  // namespace

std::vector<std::int16_t> synthesize(const Sound& sound) {
    // Declared out here because segments only points to it and must not outlive it.
    const SoundSegment tone{sound.hertz, sound.hertz, sound.durationMs};
    const std::span<const SoundSegment> segments = sound.kind == Sound::Kind::Tone
                                                       ? std::span<const SoundSegment>(&tone, 1)
                                                       : presetSound(sound.preset).segments;
    std::vector<std::int16_t> samples;
    // The phase runs on from segment to segment, so a glide has no jumps.
    double phase = 0.0;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const SoundSegment& segment = segments[s];
        const std::size_t begin = samples.size();
        const int count = segment.durationMs * kSoundSampleRate / 1000;
        if (silent(segment)) {
            samples.insert(samples.end(), static_cast<std::size_t>(count), 0);
            phase = 0.0;
            continue;
        }
        const double glide = segment.endHertz - segment.startHertz;
        for (int i = 0; i < count; ++i) {
            // A falling glide is negative. The end frequency itself is not reached: the last
            // sample is one step short, and the next segment carries on from there.
            const double hertz = segment.startHertz + glide * i / count;
            phase = std::fmod(phase + 2.0 * std::numbers::pi * hertz / kSoundSampleRate,
                              2.0 * std::numbers::pi);
            samples.push_back(static_cast<std::int16_t>(std::lround(kAmplitude * std::sin(phase))));
        }
        // The test for the first segment guards the look back, as the one below guards the look
        // ahead. Between two sounding segments neither end fades, so the sound does not dip there.
        const bool afterSilence = s == 0 || silent(segments[s - 1]);
        const bool beforeSilence = s + 1 == segments.size() || silent(segments[s + 1]);
        fade(std::span(samples).subspan(begin), afterSilence, beforeSilence);
    }
    return samples;
}

}  // namespace vbrick
