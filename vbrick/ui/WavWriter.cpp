/*
 * Turns timed sounds into 16-bit PCM data behind a 44-byte header. append works out the silence
 * due before a sound and splits the work over files where one would overflow; write stores each
 * piece, moves the counters on and has the header's sizes patched in place. Two counters must stay
 * apart: samplesWritten_ runs through all files and gives the position in time, while dataBytes_
 * starts again with each file and decides when it is full.
 */
#include "ui/WavWriter.h"

#include <QtEndian>
#include <algorithm>
#include <stdexcept>

namespace vbrick {

namespace {

constexpr qint64 kRiffSizeOffset = 4;
// The last four bytes of the header: 12 for RIFF and WAVE, 24 for the format block and 4 for the
// word "data" come before. A change to header must be matched in these offsets.
constexpr qint64 kDataSizeOffset = 40;
// The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
constexpr std::uint32_t kHeaderBytesAfterRiffSize = 36;
constexpr qint64 kBytesPerSample = 2;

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
    return "RIFF" + littleEndian32(kHeaderBytesAfterRiffSize) + "WAVE" + "fmt " +
           littleEndian32(16) + littleEndian16(1) /* PCM */ + littleEndian16(kChannels) +
           littleEndian32(rate) + littleEndian32(rate * kChannels * kBytesPerSample) +
           littleEndian16(kChannels * kBytesPerSample) + littleEndian16(8 * kBytesPerSample) +
           "data" + littleEndian32(0);
}

// "klang.wav" goes on in "klang-2.wav"; a name without an extension takes the number at its end.
QString numberedPath(const QString& path, int number) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "a.b/klang" becomes "a.b/klang-2". With
    // neither dot nor slash both are -1, and the number also goes at the end.
    if (dot <= slash) dot = path.size();
    return path.left(dot) + QLatin1Char('-') + QString::number(number) + path.mid(dot);
}

}  // namespace

WavWriter::WavWriter(const QString& path, int sampleRate, qint64 maxDataBytes)
    : path_(path),
      file_(path, RecordFile::Mode::Truncate, QStringLiteral("Die Klangdatei")),
      sampleRate_(sampleRate),
      maxDataBytes_(std::min(maxDataBytes, kMaxDataBytes) & ~(kBytesPerSample - 1)) {
    // The limit has been rounded down to whole samples, so a limit of 1 byte has become 0. Without
    // this check append could start new files forever without placing a sample.
    if (maxDataBytes_ < kBytesPerSample) {
        throw std::invalid_argument("WavWriter: a file must hold at least one sample");
    }
    file_.append(header(sampleRate));
}

void WavWriter::setFailureHandler(RecordFile::FailureHandler handler) {
    file_.setFailureHandler(std::move(handler));
}

void WavWriter::append(std::int64_t atMs, std::span<const std::int16_t> samples) {
    if (samples.empty()) return;
    // Multiplying first keeps the fraction of a second: 250 ms at 8000 Hz is sample 2000, where
    // dividing first would give 0.
    const std::int64_t startSample = atMs * sampleRate_ / 1000;
    qint64 silence = std::max<std::int64_t>(0, startSample - samplesWritten_) * kBytesPerSample;
    // A device keeps no header, so no size to outgrow.
    while (file_.writing() && !file_.isDevice() &&
           silence + static_cast<qint64>(samples.size_bytes()) > maxDataBytes_ - dataBytes_) {
        if (dataBytes_ > 0) {
            // The sound begins the next file whole.
            startNextFile();
            continue;
        }
        // Even an empty file has no room for the silence and the sound: it is filled, and the
        // rest goes on in the next.
        const qint64 zeros = std::min(silence, maxDataBytes_);
        // With a limit of 10 bytes, 6 of silence and 4 samples, this file takes the silence and 2
        // samples, and the other 2 go on in the next. If the silence alone fills the file, the
        // part is empty.
        const auto part =
            samples.first(static_cast<std::size_t>((maxDataBytes_ - zeros) / kBytesPerSample));
        write(zeros, part);
        silence -= zeros;
        samples = samples.subspan(part.size());
        startNextFile();
    }
    write(silence, samples);
}

void WavWriter::write(qint64 silenceBytes, std::span<const std::int16_t> samples) {
    QByteArray bytes(static_cast<qsizetype>(samples.size_bytes()), Qt::Uninitialized);
    if (!samples.empty()) {
        qToLittleEndian<std::int16_t>(samples.data(), static_cast<qsizetype>(samples.size()),
                                      bytes.data());
    }
    file_.append(bytes, silenceBytes);
    dataBytes_ += silenceBytes + bytes.size();
    samplesWritten_ += (silenceBytes + bytes.size()) / kBytesPerSample;
    writeSizes();
}

void WavWriter::startNextFile() {
    file_.continueIn(numberedPath(path_, ++fileNumber_));
    // samplesWritten_ is left alone here: resetting it would make the next sound's silence count
    // from the start of the brick's time.
    dataBytes_ = 0;
    file_.append(header(sampleRate_));
}

void WavWriter::writeSizes() {
    // For a regular file append keeps the data within kMaxDataBytes, so neither this cast nor the
    // sum with 36 wraps.
    const auto dataBytes = static_cast<std::uint32_t>(dataBytes_);
    file_.overwrite(kRiffSizeOffset, littleEndian32(kHeaderBytesAfterRiffSize + dataBytes));
    file_.overwrite(kDataSizeOffset, littleEndian32(dataBytes));
}

}  // namespace vbrick
