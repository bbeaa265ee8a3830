// The audio module: the brick's sound output on Qt Multimedia, loaded at the first sound so that
// Kiwa's start does not wait for the audio libraries.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QObject>

#include "ui/AudioOutput.h"

namespace {

class QtAudioOutput : public vbrick::AudioOutput {
public:
    QtAudioOutput(const QAudioDevice& device, const QAudioFormat& format, qsizetype bufferBytes)
        : sink_(device, format) {
        sink_.setBufferSize(bufferBytes);
    }

    bool start() override {
        if (sink_.state() != QAudio::StoppedState) return true;
        device_ = sink_.start();
        // With no sound server, start() fails at once and quietly.
        return sink_.state() != QAudio::StoppedState && sink_.error() == QAudio::NoError;
    }
    qsizetype bytesFree() const override { return sink_.bytesFree(); }
    qint64 write(const char* data, qsizetype size) override {
        return device_ ? device_->write(data, size) : 0;
    }
    void silence() override {
        if (sink_.state() != QAudio::StoppedState) sink_.reset();
    }

private:
    QAudioSink sink_;
    QIODevice* device_ = nullptr;
};

}  // namespace

class QtAudioOutputFactory : public QObject, public vbrick::AudioOutputFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KIWA_AUDIO_OUTPUT_FACTORY_IID FILE "audio.json")
    Q_INTERFACES(vbrick::AudioOutputFactory)

public:
    std::unique_ptr<vbrick::AudioOutput> open(int sampleRate, qsizetype bufferBytes) override {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(format)) return nullptr;
        return std::make_unique<QtAudioOutput>(device, format, bufferBytes);
    }
};

#include "QtAudioOutput.moc"
