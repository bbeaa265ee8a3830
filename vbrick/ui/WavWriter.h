#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "sim/RecordFile.h"

namespace vbrick {

// Writes 16-bit mono samples to a WAV file as they come, each sound at its time: the file's
// timeline is the brick's, silences included. The header's sizes are brought up to date after
// every sound, so the file is complete and readable at any moment. A write that fails ends the
// file, reported once to the failure handler.
class WavWriter {
public:
    // Creates or empties the file; throws spirit::ReadableError with a German message when it
    // cannot be written.
    WavWriter(const QString& path, int sampleRate);

    void setFailureHandler(RecordFile::FailureHandler handler);
    // Adds the samples of a sound that starts atMs into the brick's time, after silence up to
    // then. A sound that starts before the last one ended (it was cut short) follows it at once.
    void append(std::int64_t atMs, std::span<const std::int16_t> samples);

private:
    void writeSizes();

    RecordFile file_;
    int sampleRate_;
    std::int64_t samplesWritten_ = 0;
};

}  // namespace vbrick
