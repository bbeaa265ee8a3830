// The chart's picture of the sensors' lines, kept from paint to paint: after every paint it is the
// picture drawn anew from the whole history.
#include <QImage>
#include <QTest>

#include "ui/Colours.h"
#include "ui/ReadingsPicture.h"

using namespace vbrick;

class tst_ReadingsPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keptPictureIsTheWholeOne_data();
    void keptPictureIsTheWholeOne();
};

namespace {

// The chart's frame, an odd number of pixels wide and high.
const QRect kArea(58, 6, 517, 171);

// A light sensor that keeps rising and falling, a touch sensor that toggles every 1.5 s and a
// light sensor that holds its reading for 2 s at a time, set up only after 3 s and missing
// between 12 s and 14 s.
ChartSample sampleAt(std::int64_t ms) {
    ChartSample sample{ms, {}, {}};
    const auto wave = static_cast<std::int16_t>(20 + std::abs(ms % 4000 - 2000) * 60 / 2000);
    sample.sensors[0] = {SensorKind::Light, SensorMode::Percent, wave};
    sample.sensors[1] = {SensorKind::Touch, SensorMode::State,
                         static_cast<std::int16_t>(ms / 1500 % 2)};
    if (ms >= 3000 && (ms < 12'000 || ms >= 14'000)) {
        sample.sensors[2] = {SensorKind::Light, SensorMode::Percent,
                             static_cast<std::int16_t>(ms / 2000 % 2 ? 45 : 70)};
    }
    return sample;
}

// The largest difference of one colour channel or the opacity between two pictures of the same
// size and format.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] == q[x]) continue;
            largest = std::max(
                {largest, std::abs(qAlpha(p[x]) - qAlpha(q[x])), std::abs(qRed(p[x]) - qRed(q[x])),
                 std::abs(qGreen(p[x]) - qGreen(q[x])), std::abs(qBlue(p[x]) - qBlue(q[x]))});
        }
    }
    return largest;
}

}  // namespace

void tst_ReadingsPicture::keptPictureIsTheWholeOne_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("stepMs");   // brick time between samples
    QTest::addColumn<int>("paintMs");  // brick time between paints
    QTest::newRow("frames at 1x, ten paints a second") << qreal(1) << 40 << 100;
    QTest::newRow("a paint after every frame at 4x") << qreal(1) << 160 << 160;
    QTest::newRow("a paint after every frame at 1x") << qreal(1) << 40 << 40;
    QTest::newRow("twice as many device pixels") << qreal(2) << 40 << 100;
    QTest::newRow("a fraction of a device pixel per pixel") << qreal(1.25) << 40 << 100;
    // A chart in a tab that is not shown: most of the span has moved on between two paints.
    QTest::newRow("seldom painted") << qreal(1) << 40 << 15'000;
}

void tst_ReadingsPicture::keptPictureIsTheWholeOne() {
    QFETCH(qreal, ratio);
    QFETCH(int, stepMs);
    QFETCH(int, paintMs);
    ChartHistory history;
    ReadingsPicture kept;
    std::int64_t paintedMs = -paintMs;
    // Well past the span, so that the oldest samples fall out of it.
    for (std::int64_t ms = 0; ms <= 45'000; ms += stepMs) {
        QVERIFY(history.record(sampleAt(ms)));
        if (ms - paintedMs < paintMs) continue;
        paintedMs = ms;
        const QImage picture = kept.update(history, kArea, ratio).toImage();
        ReadingsPicture anew;
        // Where a line was cut into pieces drawn at different paints, the smoothing of its edge
        // may differ by a step or two of 255 from that of the line drawn in one piece: a few
        // pixels of a line's edge, none that one could tell apart. A column missing or left
        // from an older picture differs by far more.
        const QImage whole = anew.update(history, kArea, ratio).toImage();
        QCOMPARE(whole.format(), picture.format());
        const int difference = largestDifference(picture, whole);
        if (difference > 3) {
            QFAIL(qPrintable(QStringLiteral("differs by %1 at %2 ms").arg(difference).arg(ms)));
        }
    }
    // The third sensor's level line reaches the picture's right edge at its height.
    const QImage picture = kept.update(history, kArea, ratio).toImage();
    const double reading = sampleAt(history.latestMs()).sensors[2].reading;
    const auto y = static_cast<int>(ratio * (chartY(reading, kArea) - kArea.top() - 1));
    QCOMPARE(picture.pixelColor(picture.width() - 1, y), sensorColour(2));
}

QTEST_MAIN(tst_ReadingsPicture)
#include "tst_readingspicture.moc"
