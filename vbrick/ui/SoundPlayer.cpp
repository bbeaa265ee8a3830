#include "ui/SoundPlayer.h"

#include <algorithm>

#include "ui/AudioModule.h"
#include "ui/SoundSynth.h"
#include "ui/WavWriter.h"

namespace vbrick {

namespace {

constexpr int kFeedIntervalMs = 20;
constexpr qsizetype kBytesPerSecond = kSoundSampleRate * 2;
// At a high brick speed sounds start faster than they play; older ones give way beyond this.
constexpr qsizetype kMaxPendingBytes = 3 * kBytesPerSecond;

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {
    const QString wavPath = qEnvironmentVariable("KIWA_BRICK_SOUND_WAV");
    if (!wavPath.isEmpty()) wav_ = std::make_unique<WavWriter>(wavPath, kSoundSampleRate);
    feedTimer_.setInterval(kFeedIntervalMs);
    connect(&feedTimer_, &QTimer::timeout, this, &SoundPlayer::feed);
}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::setFailureHandler(RecordFile::FailureHandler handler) {
    if (wav_) wav_->setFailureHandler(std::move(handler));
}

void SoundPlayer::play(const Sound& sound, std::int64_t atMs) {
    const std::vector<std::int16_t> samples = synthesize(sound);
    if (wav_) wav_->append(atMs, samples);
    if (!outputReady()) return;
    pending_.append(reinterpret_cast<const char*>(samples.data()),
                    static_cast<qsizetype>(samples.size() * sizeof(std::int16_t)));
    if (pending_.size() > kMaxPendingBytes) pending_.remove(0, pending_.size() - kMaxPendingBytes);
    feed();
    if (!pending_.isEmpty()) feedTimer_.start();
}

void SoundPlayer::stop() {
    pending_.clear();
    feedTimer_.stop();
    if (output_) output_->silence();
}

// The output is looked for at the first sound, not at start-up: loading the audio libraries and
// asking the sound server cost time that a brick which never plays need not spend.
bool SoundPlayer::outputReady() {
    if (!outputChecked_) {
        outputChecked_ = true;
        output_ = openAudioOutput(kSoundSampleRate, kBytesPerSecond / 5);
        if (!output_) {
            Q_EMIT outputMissing();
            return false;
        }
    }
    if (!output_) return false;
    // An output that cannot play, for want of a sound server, leaves the brick silent.
    if (!output_->start()) {
        output_.reset();
        Q_EMIT outputMissing();
        return false;
    }
    return true;
}

void SoundPlayer::feed() {
    if (!output_) {
        feedTimer_.stop();
        return;
    }
    const qsizetype room = output_->bytesFree() & ~qsizetype{1};
    const qsizetype portion = std::min(room, pending_.size());
    if (portion > 0) {
        const qint64 written = output_->write(pending_.constData(), portion);
        if (written > 0) pending_.remove(0, static_cast<qsizetype>(written));
    }
    if (pending_.isEmpty()) feedTimer_.stop();
}

}  // namespace vbrick
