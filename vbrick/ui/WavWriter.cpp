#include "ui/WavWriter.h"

#include <QtEndian>
#include <algorithm>

namespace vbrick {

namespace {

constexpr qint64 kRiffSizeOffset = 4;
constexpr qint64 kDataSizeOffset = 40;
constexpr std::uint32_t kHeaderBytesAfterRiffSize = 36;

QByteArray littleEndian32(std::uint32_t value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian16(std::uint16_t value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray header(int sampleRate) {
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBytesPerSample = 2;
    return "RIFF" + littleEndian32(kHeaderBytesAfterRiffSize) + "WAVE" + "fmt " +
           littleEndian32(16) + littleEndian16(1) /* PCM */ + littleEndian16(kChannels) +
           littleEndian32(rate) + littleEndian32(rate * kChannels * kBytesPerSample) +
           littleEndian16(kChannels * kBytesPerSample) + littleEndian16(8 * kBytesPerSample) +
           "data" + littleEndian32(0);
}

}  // namespace

WavWriter::WavWriter(const QString& path, int sampleRate)
    : file_(path, QIODevice::ReadWrite | QIODevice::Truncate, QStringLiteral("Die Klangdatei")),
      sampleRate_(sampleRate) {
    file_.append(header(sampleRate));
}

void WavWriter::setFailureHandler(RecordFile::FailureHandler handler) {
    file_.setFailureHandler(std::move(handler));
}

void WavWriter::append(std::int64_t atMs, std::span<const std::int16_t> samples) {
    if (samples.empty()) return;
    const std::int64_t startSample = atMs * sampleRate_ / 1000;
    const std::int64_t silence = std::max<std::int64_t>(0, startSample - samplesWritten_);
    const auto sampleCount =
        static_cast<qsizetype>(silence) + static_cast<qsizetype>(samples.size());
    QByteArray bytes(sampleCount * 2, '\0');
    qToLittleEndian<std::int16_t>(samples.data(), static_cast<qsizetype>(samples.size()),
                                  bytes.data() + silence * 2);
    file_.append(bytes);
    samplesWritten_ += sampleCount;
    writeSizes();
}

void WavWriter::writeSizes() {
    const auto dataBytes = static_cast<std::uint32_t>(samplesWritten_ * 2);
    file_.overwrite(kRiffSizeOffset, littleEndian32(kHeaderBytesAfterRiffSize + dataBytes));
    file_.overwrite(kDataSizeOffset, littleEndian32(dataBytes));
}

}  // namespace vbrick
