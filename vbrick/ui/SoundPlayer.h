#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <memory>

#include "engine/Sound.h"
#include "sim/RecordFile.h"

namespace vbrick {

class AudioOutput;
class WavWriter;

// Plays the brick's sounds, one after another, on the machine's audio output; a machine
// without one stays silent. Samples are handed to the output in small portions from a timer,
// so playing never holds up the user interface.
//
// When the environment variable KIWA_BRICK_SOUND_WAV names a file, every sound is also appended
// there as a WAV file, so that what the brick played can be checked without speakers.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    // Throws spirit::ReadableError when KIWA_BRICK_SOUND_WAV names a file that cannot be written.
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Told once when the WAV file cannot be written any more.
    void setFailureHandler(RecordFile::FailureHandler handler);

    // Queues the sound behind those still playing (the engine's soundStarted); atMs is the brick
    // time it starts at, where the WAV file puts it.
    void play(const Sound& sound, std::int64_t atMs);
    // Silences what plays and drops what waits (the engine's soundsCleared).
    void stop();

Q_SIGNALS:
    // Once, at the first sound, when the machine has no audio output to play it on.
    void outputMissing();

private:
    bool outputReady();
    void feed();

    std::unique_ptr<WavWriter> wav_;
    std::unique_ptr<AudioOutput> output_;
    bool outputChecked_ = false;
    QByteArray pending_;
    QTimer feedTimer_;
};

}  // namespace vbrick
