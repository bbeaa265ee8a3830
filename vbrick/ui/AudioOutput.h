#pragma once

#include <QtPlugin>
#include <memory>

namespace vbrick {

// The machine's sound output as the brick's sound player uses it: 16-bit mono samples, written in
// portions as room frees up.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Makes sure the output plays; false when it cannot, for want of a sound server for instance.
    virtual bool start() = 0;
    // How many bytes can be written now without waiting.
    virtual qsizetype bytesFree() const = 0;
    // Writes up to size bytes and answers how many were taken.
    virtual qint64 write(const char* data, qsizetype size) = 0;
    // Silences what plays.
    virtual void silence() = 0;
};

// Opens the machine's default output for 16-bit mono samples at sampleRate with a buffer of
// bufferBytes; null when it has none that plays them.
class AudioOutputFactory {
public:
    virtual ~AudioOutputFactory() = default;
    virtual std::unique_ptr<AudioOutput> open(int sampleRate, qsizetype bufferBytes) = 0;
};

}  // namespace vbrick

#define KIWA_AUDIO_OUTPUT_FACTORY_IID "org.kiwa.vbrick.AudioOutputFactory/1.0"
Q_DECLARE_INTERFACE(vbrick::AudioOutputFactory, KIWA_AUDIO_OUTPUT_FACTORY_IID)
