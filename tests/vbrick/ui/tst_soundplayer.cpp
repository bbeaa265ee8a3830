/*
 * Plays sounds through the player, reads back the WAV file it writes and measures what is in it:
 * lengths, pitches and silences. The file's path reaches the player through an environment
 * variable, which has to be set before the player is built. The long melody is recorded once in
 * initTestCase, and the tests of its tones and of the sweep only read the shared samples and
 * stretches; the other tests write files of their own. Measuring goes from readWav to
 * soundingStretches, which finds where each sound lies, and from there to frequency.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "ReadableError.h"
#include "sim/Simulation.h"
#include "ui/SoundPlayer.h"
#include "world/BuiltInScenes.h"

using namespace vbrick;

namespace {

// 12 bytes of RIFF and WAVE, 24 of the format chunk and 8 that open the data chunk; the samples
// follow at once.
constexpr int kWavHeaderBytes = 44;

struct Wav {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Reads a 16-bit mono WAV file and checks that its header agrees with its length.
Wav readWav(const QString& path) {
    // Whatever is wrong with the file is thrown, since QVERIFY leaves its function without a value
    // and cannot stand in one that returns a Wav.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot open the WAV file");
    const QByteArray bytes = file.readAll();
    const auto u32 = [&bytes](int at) {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    const auto u16 = [&bytes](int at) {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    };
    // The length is tested first, so that the reads at fixed offsets below stay inside the bytes.
    // Finding "data" at 36 also settles that the format chunk has 16 bytes and no other chunk
    // comes before the samples.
    if (bytes.size() < kWavHeaderBytes || bytes.left(4) != "RIFF" ||
        bytes.mid(8, 8) != "WAVEfmt " || bytes.mid(36, 4) != "data") {
        throw std::runtime_error("not a WAV header");
    }
    // The RIFF size counts everything after its own field, 8 bytes into the file; the data size
    // counts the samples alone.
    if (u32(4) != static_cast<quint32>(bytes.size() - 8) ||
        u32(40) != static_cast<quint32>(bytes.size() - kWavHeaderBytes)) {
        throw std::runtime_error("the header's sizes do not match the file");
    }
    // Format 1 is uncompressed PCM, followed by the number of channels and the bits of a sample.
    if (u16(20) != 1 || u16(22) != 1 || u16(34) != 16)
        throw std::runtime_error("not 16-bit mono PCM");
    Wav wav;
    wav.sampleRate = static_cast<int>(u32(24));
    wav.samples.resize(static_cast<std::size_t>(bytes.size() - kWavHeaderBytes) / 2);
    // A header without samples is a valid file: it is what the player leaves before any sound.
    if (wav.samples.empty()) return wav;
    qFromLittleEndian<std::int16_t>(bytes.constData() + kWavHeaderBytes,
                                    static_cast<qsizetype>(wav.samples.size()), wav.samples.data());
    return wav;
}

// Sample indices, with end one past the last sample, so end - begin is the length.
struct Stretch {
    std::size_t begin;
    std::size_t end;
};

// Sounds fade in and out, so each one stands out as a run of 2 ms windows whose loudest sample
// reaches half the loudest of all.
std::vector<Stretch> soundingStretches(const Wav& wav) {
    // 2 ms is a 500th of a second. Even at 500 Hz, the lowest pitch of the melody file, a wave
    // peaks up or down every 1 ms, so no window inside a sound misses its peaks.
    const std::size_t window = static_cast<std::size_t>(wav.sampleRate) / 500;
    int loudest = 0;
    for (const std::int16_t s : wav.samples) loudest = std::max(loudest, std::abs(int{s}));
    std::vector<Stretch> stretches;
    bool sounding = false;
    for (std::size_t at = 0; at + window <= wav.samples.size(); at += window) {
        int peak = 0;
        for (std::size_t i = at; i < at + window; ++i)
            peak = std::max(peak, std::abs(int{wav.samples[i]}));
        // Relative to the file's own loudest sample, so the test does not depend on the player's
        // volume: with a loudest of 12000, a window counts from a peak of 6000.
        const bool loud = peak * 2 >= loudest;
        // Two sounds that follow each other directly stay apart only because the fades between
        // them push at least one window below half.
        if (loud && !sounding) stretches.push_back({at, at + window});
        if (loud) stretches.back().end = at + window;
        sounding = loud;
    }
    return stretches;
}

// Frequency from the rising zero crossings between two samples, found to a fraction of a sample.
double frequency(const Wav& wav, std::size_t begin, std::size_t end) {
    double first = -1.0;
    double last = -1.0;
    // Starts at -1 because the first crossing only opens the first period: n crossings enclose n -
    // 1 periods.
    int periods = -1;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const double a = wav.samples[i - 1];
        const double b = wav.samples[i];
        if (a < 0.0 && b >= 0.0) {
            // Where the straight line between the two samples meets zero: from -300 to 100 it is
            // 0.75 of a sample after the first.
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0.0) first = at;
            last = at;
            ++periods;
        }
    }
    // Fewer than two crossings give 0, which fails any comparison with a real pitch.
    return periods > 0 ? periods * wav.sampleRate / (last - first) : 0.0;
}

double ms(const Wav& wav, std::size_t samples) {
    return 1000.0 * static_cast<double>(samples) / wav.sampleRate;
}

}  // namespace

class tst_SoundPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void writesEachToneOfTheMelody_data();
    void writesEachToneOfTheMelody();
    void writesTheConfirmationAsARisingSweep();
    void keepsTheFileValidAfterEverySound_data();
    void keepsTheFileValidAfterEverySound();
    void refusesAFileItCannotWrite();
    void keepsTheBricksTimeline();

private:
    QTemporaryDir folder_;
    Wav melody_;
    std::vector<Stretch> stretches_;
};

// The melody (durations in 10 ms units) and preset 5, played through the brick as a program
// would, with the player on the engine's sound callback.
void tst_SoundPlayer::initTestCase() {
    QVERIFY(folder_.isValid());
    const QString path = folder_.filePath(QStringLiteral("melody.wav"));
    qputenv("KIWA_BRICK_SOUND_WAV", path.toLocal8Bit());
    {
        // The player is declared before the simulation and so destroyed after it; the callbacks
        // hold references to both.
        SoundPlayer player;
        Simulation simulation(loadBuiltInScene(BuiltInScene::Arena), 1);
        BrickCallbacks callbacks;
        callbacks.soundStarted = [&player, &simulation](const Sound& sound) {
            player.play(sound, simulation.nowMs());
        };
        callbacks.soundsCleared = [&player] { player.stop(); };
        simulation.setCallbacks(std::move(callbacks));
        const std::vector<std::pair<std::int16_t, std::int16_t>> tones{
            {880, 20},  {988, 20},  {1047, 20}, {1175, 20}, {1319, 40}, {1319, 40},
            {1397, 20}, {1397, 20}, {1397, 20}, {1397, 20}, {1319, 40}};
        // All twelve sounds are handed over before any brick time passes, so they have to wait in
        // the brick and start one after another.
        for (const auto& [hertz, duration] : tones) {
            QVERIFY(simulation.engine().act(Op::SoundTone, {hertz, duration}));
        }
        QVERIFY(simulation.engine().act(Op::SoundPreset, {5}));
        // The tones take 8 * 200 + 3 * 400 = 2800 ms and the preset 250, so 4000 ms lets every
        // sound finish.
        simulation.advance(4000);
    }
    melody_ = readWav(path);
    stretches_ = soundingStretches(melody_);
    // Eleven tones and the preset. The tests below index the stretches by this order, and QTest
    // runs none of them if this fails.
    QCOMPARE(stretches_.size(), std::size_t{12});
}

void tst_SoundPlayer::cleanup() {
    qunsetenv("KIWA_BRICK_SOUND_WAV");
}

void tst_SoundPlayer::writesEachToneOfTheMelody_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("hertz");
    QTest::addColumn<double>("durationMs");
    const double hertz[] = {880, 988, 1047, 1175, 1319, 1319, 1397, 1397, 1397, 1397, 1319};
    const double durations[] = {200, 200, 200, 200, 400, 400, 200, 200, 200, 200, 400};
    for (int i = 0; i < 11; ++i) {
        QTest::addRow("tone %d: %g Hz for %g ms", i + 1, hertz[i], durations[i])
            << i << hertz[i] << durations[i];
    }
}

void tst_SoundPlayer::writesEachToneOfTheMelody() {
    QFETCH(int, index);
    QFETCH(double, hertz);
    QFETCH(double, durationMs);
    const Stretch tone = stretches_.at(static_cast<std::size_t>(index));
    // The fades take a few ms off either end of what sounds loud.
    QVERIFY2(std::abs(ms(melody_, tone.end - tone.begin) - durationMs) <= 10.0,
             qPrintable(QString::number(ms(melody_, tone.end - tone.begin))));
    const double found = frequency(melody_, tone.begin, tone.end);
    // 2 % is well below the roughly 6 % between the closest different tones, 1319 and 1397 Hz, so
    // a wrong neighbour is noticed.
    QVERIFY2(std::abs(found - hertz) <= 0.02 * hertz, qPrintable(QString::number(found)));
}

// Preset 5 glides from 500 to 2000 Hz in 250 ms: its first and last fifths sound at the mean
// frequency of their stretch of the glide.
void tst_SoundPlayer::writesTheConfirmationAsARisingSweep() {
    const Stretch sweep = stretches_.back();
    const double lengthMs = ms(melody_, sweep.end - sweep.begin);
    QVERIFY2(std::abs(lengthMs - 250.0) <= 10.0, qPrintable(QString::number(lengthMs)));
    // A fifth of the glide covers 300 Hz: 500 to 800 has the mean 650, and 1700 to 2000 the mean
    // 1850.
    const std::size_t fifth = (sweep.end - sweep.begin) / 5;
    const double early = frequency(melody_, sweep.begin, sweep.begin + fifth);
    const double late = frequency(melody_, sweep.end - fifth, sweep.end);
    QVERIFY2(std::abs(early - 650.0) <= 0.04 * 650.0, qPrintable(QString::number(early)));
    QVERIFY2(std::abs(late - 1850.0) <= 0.04 * 1850.0, qPrintable(QString::number(late)));
}

void tst_SoundPlayer::keepsTheFileValidAfterEverySound_data() {
    QTest::addColumn<int>("sounds");
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("an empty file before any sound") << 0 << 0;
    QTest::newRow("after one tone") << 1 << 200;
    QTest::newRow("after a tone and a preset") << 2 << 450;
}

void tst_SoundPlayer::keepsTheFileValidAfterEverySound() {
    QFETCH(int, sounds);
    QFETCH(int, expectedMs);
    const QString path = folder_.filePath(QStringLiteral("growing.wav"));
    // Every row uses the same file name, so the expected lengths also need a new player to begin
    // the file afresh.
    qputenv("KIWA_BRICK_SOUND_WAV", path.toLocal8Bit());
    SoundPlayer player;
    if (sounds >= 1) player.play(Sound::tone(440, 200), 0);
    // Starts at 200 ms, just when the tone ends, so no silence is added: 200 + 250 = 450 ms.
    if (sounds >= 2) player.play(Sound::fromPreset(5), 200);
    // Read while the player still holds the file open.
    const Wav wav = readWav(path);
    QCOMPARE(qRound(ms(wav, wav.samples.size())), expectedMs);
}

void tst_SoundPlayer::refusesAFileItCannotWrite() {
    qputenv("KIWA_BRICK_SOUND_WAV",
            folder_.filePath(QStringLiteral("no/such/folder/x.wav")).toLocal8Bit());
    try {
        SoundPlayer player;
        QFAIL("a file in a missing folder was taken");
    } catch (const spirit::ReadableError& error) {
        // The message has to name the file, so that the user can tell which path was refused.
        QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("x.wav")), error.what());
    }
}

// The melody, two seconds without sound, then the confirmation: the file lasts as long as the
// brick time from its start to the confirmation's end.
void tst_SoundPlayer::keepsTheBricksTimeline() {
    const QString path = folder_.filePath(QStringLiteral("timeline.wav"));
    qputenv("KIWA_BRICK_SOUND_WAV", path.toLocal8Bit());
    std::int64_t endMs = 0;
    {
        SoundPlayer player;
        Simulation simulation(loadBuiltInScene(BuiltInScene::Arena), 1);
        BrickCallbacks callbacks;
        callbacks.soundStarted = [&player, &simulation](const Sound& sound) {
            player.play(sound, simulation.nowMs());
        };
        simulation.setCallbacks(std::move(callbacks));
        // Silence before the first sound belongs to the timeline too; the last check looks for the
        // first tone at 300 ms.
        simulation.advance(300);
        for (int i = 0; i < 11; ++i) QVERIFY(simulation.engine().act(Op::SoundTone, {880, 20}));
        simulation.advance(11 * 200 + 2000);
        QVERIFY(simulation.engine().act(Op::SoundPreset, {5}));
        simulation.advance(1000);
        // 4750 ms, although the simulation runs on to 5500: the file ends with its last sound, not
        // with the last brick time.
        endMs = 300 + 11 * 200 + 2000 + 250;
    }
    const Wav wav = readWav(path);
    const double lengthMs = ms(wav, wav.samples.size());
    QVERIFY2(std::abs(lengthMs - static_cast<double>(endMs)) <= 50.0,
             qPrintable(QString::number(lengthMs)));
    const std::vector<Stretch> sounding = soundingStretches(wav);
    QVERIFY(!sounding.empty());
    QVERIFY2(std::abs(ms(wav, sounding.front().begin) - 300.0) <= 10.0, "the first tone at 300 ms");
}

QTEST_GUILESS_MAIN(tst_SoundPlayer)
#include "tst_soundplayer.moc"
