#include "ui/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>

#include "ui/SoundSynth.h"
#include "ui/WavWriter.h"

namespace vbrick {

namespace {

constexpr int kFeedIntervalMs = 20;
constexpr qsizetype kBytesPerSecond = kSoundSampleRate * 2;
// At a high brick speed sounds start faster than they play; older ones give way beyond this.
constexpr qsizetype kMaxPendingBytes = 3 * kBytesPerSecond;

QAudioFormat pcmFormat() {
    QAudioFormat format;
    format.setSampleRate(kSoundSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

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
    if (sink_ && sink_->state() != QAudio::StoppedState) sink_->reset();
}

// The output is looked for at the first sound, not at start-up: asking the sound server costs
// time that a brick which never plays need not spend.
bool SoundPlayer::outputReady() {
    if (!outputChecked_) {
        outputChecked_ = true;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(pcmFormat())) {
            Q_EMIT outputMissing();
            return false;
        }
        sink_ = new QAudioSink(device, pcmFormat(), this);
        sink_->setBufferSize(static_cast<qsizetype>(kBytesPerSecond / 5));
    }
    if (!sink_) return false;
    if (sink_->state() == QAudio::StoppedState) {
        device_ = sink_->start();
        // With no sound server, start() fails at once and quietly: then the brick stays silent.
        if (sink_->state() == QAudio::StoppedState || sink_->error() != QAudio::NoError) {
            delete sink_;
            sink_ = nullptr;
            device_ = nullptr;
            Q_EMIT outputMissing();
            return false;
        }
    }
    return true;
}

void SoundPlayer::feed() {
    if (!sink_ || !device_) {
        feedTimer_.stop();
        return;
    }
    const qsizetype room = sink_->bytesFree() & ~qsizetype{1};
    const qsizetype portion = std::min(room, pending_.size());
    if (portion > 0) {
        const qint64 written = device_->write(pending_.constData(), portion);
        if (written > 0) pending_.remove(0, static_cast<qsizetype>(written));
    }
    if (pending_.isEmpty()) feedTimer_.stop();
}

}  // namespace vbrick
