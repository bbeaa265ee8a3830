#include "ui/WavWriter.h"

#include <QtEndian>
#include <stdexcept>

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
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bytesPerSample = 2;
    return "RIFF" + littleEndian32(kHeaderBytesAfterRiffSize) + "WAVE" + "fmt " +
           littleEndian32(16) + littleEndian16(1) /* PCM */ + littleEndian16(channels) +
           littleEndian32(rate) + littleEndian32(rate * channels * bytesPerSample) +
           littleEndian16(channels * bytesPerSample) + littleEndian16(8 * bytesPerSample) + "data" +
           littleEndian32(0);
}

}  // namespace

WavWriter::WavWriter(const QString& path, int sampleRate) : file_(path) {
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        throw std::runtime_error(
            QStringLiteral("Die Klangdatei „%1“ lässt sich nicht schreiben: %2")
                .arg(path, file_.errorString())
                .toStdString());
    }
    write(header(sampleRate));
    file_.flush();
}

void WavWriter::append(std::span<const std::int16_t> samples) {
    if (samples.empty()) return;
    QByteArray bytes(static_cast<qsizetype>(samples.size_bytes()), '\0');
    qToLittleEndian<std::int16_t>(samples.data(), static_cast<qsizetype>(samples.size()),
                                  bytes.data());
    file_.seek(file_.size());
    write(bytes);
    dataBytes_ += static_cast<std::uint32_t>(bytes.size());
    writeSizes();
    file_.flush();
}

void WavWriter::writeSizes() {
    file_.seek(kRiffSizeOffset);
    write(littleEndian32(kHeaderBytesAfterRiffSize + dataBytes_));
    file_.seek(kDataSizeOffset);
    write(littleEndian32(dataBytes_));
}

void WavWriter::write(const QByteArray& bytes) {
    if (file_.write(bytes) != bytes.size()) {
        throw std::runtime_error(
            QStringLiteral("Die Klangdatei „%1“ lässt sich nicht schreiben: %2")
                .arg(file_.fileName(), file_.errorString())
                .toStdString());
    }
}

}  // namespace vbrick
