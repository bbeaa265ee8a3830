// The WAV file the brick's sounds go to (KIWA_BRICK_SOUND_WAV): its header, its silences and the
// files it continues in where one WAV header can state no more.
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cerrno>
#include <optional>
#include <vector>

#include "FileSizeLimit.h"
#include "SystemError.h"
#include "ui/WavWriter.h"

using vbrick::WavWriter;
// Sounds as (start in ms, number of samples).
using Sounds = QList<std::pair<int, int>>;

namespace {

constexpr qint64 kHeaderBytes = 44;

// The number of samples in a 16-bit mono WAV file whose header's sizes agree with its length;
// none when they do not. Reads the header only: a file of hours holds gigabytes.
std::optional<qint64> samplesStated(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray header = file.read(kHeaderBytes);
    if (header.size() != kHeaderBytes || !header.startsWith("RIFF") ||
        header.mid(8, 8) != "WAVEfmt " || header.mid(36, 4) != "data" ||
        qFromLittleEndian<quint16>(header.constData() + 20) != 1 ||
        qFromLittleEndian<quint16>(header.constData() + 22) != 1 ||
        qFromLittleEndian<quint16>(header.constData() + 34) != 16) {
        return std::nullopt;
    }
    const qint64 size = file.size();
    if (qFromLittleEndian<quint32>(header.constData() + 4) != size - 8 ||
        qFromLittleEndian<quint32>(header.constData() + 40) != size - kHeaderBytes) {
        return std::nullopt;
    }
    return (size - kHeaderBytes) / 2;
}

// The samples of a file whose header agrees with its length, read whole: for small files.
std::vector<std::int16_t> samplesIn(const QString& path) {
    QFile file(path);
    if (!samplesStated(path) || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll().mid(kHeaderBytes);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(data.size() / 2));
    qFromLittleEndian<std::int16_t>(data.constData(), data.size() / 2, samples.data());
    return samples;
}

// The bytes the file takes on the disk: far fewer than its size where it has holes.
qint64 bytesOnDisk(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return -1;
    return qint64{status.st_blocks} * 512;
}

}  // namespace

class tst_WavWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void continuesInNumberedFiles_data();
    void continuesInNumberedFiles();
    void longSilenceTakesNoSpace_data();
    void longSilenceTakesNoSpace();
    void failedWriteIsReportedOnce_data();
    void failedWriteIsReportedOnce();

private:
    std::optional<QTemporaryDir> folder_;
};

void tst_WavWriter::init() {
    folder_.emplace();
    QVERIFY(folder_->isValid());
}

void tst_WavWriter::continuesInNumberedFiles_data() {
    QTest::addColumn<Sounds>("sounds");
    QTest::addColumn<QList<int>>("samplesPerFile");
    // Files of 100 samples at 1000 samples a second: a sample a millisecond.
    QTest::newRow("sounds that fit one file") << Sounds{{0, 30}, {50, 30}} << QList<int>{80};
    QTest::newRow("a sound that fills the file to the last sample")
        << Sounds{{0, 40}, {60, 40}} << QList<int>{100};
    QTest::newRow("a sound that would cross the limit begins the next file with its silence")
        << Sounds{{0, 40}, {50, 40}, {120, 20}} << QList<int>{90, 50};
    QTest::newRow("a sound cut short, followed by one that does not fit")
        << Sounds{{0, 80}, {10, 30}} << QList<int>{80, 30};
    QTest::newRow("a silence longer than a file fills whole files")
        << Sounds{{0, 10}, {260, 10}} << QList<int>{10, 100, 100, 60};
    QTest::newRow("a sound longer than a file") << Sounds{{0, 250}} << QList<int>{100, 100, 50};
}

// Each sound's samples hold its number, so that the files put end to end must give the
// timeline the sounds make, to the sample.
void tst_WavWriter::continuesInNumberedFiles() {
    QFETCH(Sounds, sounds);
    QFETCH(QList<int>, samplesPerFile);
    const QString path = folder_->filePath(QStringLiteral("klang.wav"));
    std::vector<std::int16_t> timeline;
    {
        WavWriter writer(path, 1000, 200);
        QStringList reports;
        writer.setFailureHandler([&reports](const QString& text) { reports << text; });
        for (qsizetype i = 0; i < sounds.size(); ++i) {
            const auto [atMs, count] = sounds.at(i);
            const std::vector<std::int16_t> sound(static_cast<std::size_t>(count),
                                                  static_cast<std::int16_t>(i + 1));
            writer.append(atMs, sound);
            timeline.resize(std::max(timeline.size(), static_cast<std::size_t>(atMs)), 0);
            timeline.insert(timeline.end(), sound.begin(), sound.end());
        }
        QCOMPARE(reports, QStringList());
    }
    std::vector<std::int16_t> joined;
    for (qsizetype i = 0; i < samplesPerFile.size(); ++i) {
        const QString file =
            i == 0 ? path : folder_->filePath(QStringLiteral("klang-%1.wav").arg(i + 1));
        QCOMPARE(samplesStated(file), qint64{samplesPerFile.at(i)});
        const std::vector<std::int16_t> samples = samplesIn(file);
        joined.insert(joined.end(), samples.begin(), samples.end());
    }
    QVERIFY(!QFile::exists(
        folder_->filePath(QStringLiteral("klang-%1.wav").arg(samplesPerFile.size() + 1))));
    QCOMPARE(joined, timeline);
}

void tst_WavWriter::longSilenceTakesNoSpace_data() {
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<qint64>("silenceMs");
    QTest::addColumn<QList<qint64>>("samplesPerFile");
    QTest::newRow("an hour at the brick's rate")
        << 44100 << qint64{3'600'000} << QList<qint64>{3'600 * 44'100 + 441};
    // 75 hours at 8000 samples a second are 4.32 GB of data: the first sound keeps its file, the
    // silence fills the second to the largest size a header states, and the third holds the rest
    // of the silence and the second sound.
    constexpr qint64 kFull = WavWriter::kMaxDataBytes / 2;
    QTest::newRow("past the largest size a WAV header states")
        << 8000 << qint64{270'000'000} << QList<qint64>{80, kFull, 270'000LL * 8'000 - kFull};
}

void tst_WavWriter::longSilenceTakesNoSpace() {
    QFETCH(int, sampleRate);
    QFETCH(qint64, silenceMs);
    QFETCH(QList<qint64>, samplesPerFile);
    const QString path = folder_->filePath(QStringLiteral("klang.wav"));
    const std::vector<std::int16_t> sound(static_cast<std::size_t>(sampleRate / 100), 1000);
    {
        WavWriter writer(path, sampleRate);
        writer.append(0, sound);
        writer.append(silenceMs, sound);
    }
    for (qsizetype i = 0; i < samplesPerFile.size(); ++i) {
        const QString file =
            i == 0 ? path : folder_->filePath(QStringLiteral("klang-%1.wav").arg(i + 1));
        QCOMPARE(samplesStated(file), samplesPerFile.at(i));
        QVERIFY2(bytesOnDisk(file) < 1024 * 1024, qPrintable(QString::number(bytesOnDisk(file))));
    }
}

void tst_WavWriter::failedWriteIsReportedOnce_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("errorNumber");
    QTest::newRow("a device that is always full") << QStringLiteral("/dev/full") << ENOSPC;
    QTest::newRow("a disk that fills up in a silence") << QString() << EFBIG;
    QTest::newRow("a device that takes everything") << QStringLiteral("/dev/null") << 0;
}

// One sound, a silence of a minute and a second sound; the disk that fills up has room for the
// first sound only, and keeps it in a file that stays valid.
void tst_WavWriter::failedWriteIsReportedOnce() {
    QFETCH(QString, path);
    QFETCH(int, errorNumber);
    const bool onDisk = path.isEmpty();
    if (onDisk) path = folder_->filePath(QStringLiteral("klang.wav"));
    const std::vector<std::int16_t> sound(441, 1000);
    QStringList reports;
    {
        const FileSizeLimit limit(kHeaderBytes + 2 * 441 + 100);
        WavWriter writer(path, 44100);
        writer.setFailureHandler([&reports](const QString& text) { reports << text; });
        writer.append(0, sound);
        writer.append(60'000, sound);
        writer.append(120'000, sound);
    }
    if (errorNumber == 0) {
        QCOMPARE(reports, QStringList());
        return;
    }
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.front().contains(path), qPrintable(reports.front()));
    QVERIFY2(reports.front().contains(spirit::systemErrorText(errorNumber)),
             qPrintable(reports.front()));
    if (onDisk) QCOMPARE(samplesStated(path), qint64(sound.size()));
}

QTEST_GUILESS_MAIN(tst_WavWriter)
#include "tst_wavwriter.moc"
