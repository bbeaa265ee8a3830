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
//
// A WAV header states its sizes in 32 bits, a little over 4 GiB. A sound that would take the
// data past that begins a new file beside the first, "klang.wav" going on in "klang-2.wav",
// "klang-3.wav" and so on; each file's timeline starts where the one before ended.
class WavWriter {
public:
    // The most data bytes a header can state, in whole samples: the RIFF size counts 36 bytes
    // of header besides them.
    static constexpr qint64 kMaxDataBytes = (0xFFFF'FFFFLL - 36) & ~qint64{1};

    // Creates or empties the file; throws spirit::ReadableError with a German message when it
    // cannot be written. maxDataBytes is the data a file holds before the next begins.
    WavWriter(const QString& path, int sampleRate, qint64 maxDataBytes = kMaxDataBytes);

    void setFailureHandler(RecordFile::FailureHandler handler);
    // Adds the samples of a sound that starts atMs into the brick's time, after silence up to
    // then. A sound that starts before the last one ended (it was cut short) follows it at once.
    void append(std::int64_t atMs, std::span<const std::int16_t> samples);

private:
    void write(qint64 silenceBytes, std::span<const std::int16_t> samples);
    void startNextFile();
    void writeSizes();

    QString path_;
    RecordFile file_;
    int sampleRate_;
    qint64 maxDataBytes_;
    int fileNumber_ = 1;
    std::int64_t samplesWritten_ = 0;  // over all files: the brick's timeline
    qint64 dataBytes_ = 0;             // in this file
};

}  // namespace vbrick
