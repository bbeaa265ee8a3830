#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <span>

namespace vbrick {

// Writes 16-bit mono samples to a WAV file as they come. The header's sizes are brought up to
// date after every append, so the file is complete and readable at any moment.
class WavWriter {
public:
    // Creates or empties the file; throws std::runtime_error with a German message when it
    // cannot be written.
    WavWriter(const QString& path, int sampleRate);

    void append(std::span<const std::int16_t> samples);

private:
    void write(const QByteArray& bytes);
    void writeSizes();

    QFile file_;
    std::uint32_t dataBytes_ = 0;
};

}  // namespace vbrick
