/*
 * Tests LightMap on floors painted in memory, either one plain colour or black and white with a
 * straight edge between them. Positions are given in cm and the map is built with the same scale
 * as its image, so a test can change the resolution and still expect the same readings. Readings
 * run from 30 on black to 60 on white; passing a random number as a second argument shifts them by
 * at most one.
 */
#include <QPainter>
#include <QTest>
#include <random>
#include <set>

#include "world/LightMap.h"

using namespace vbrick;

namespace {

QImage plainFloor(QSize pixels, const QColor& colour) {
    QImage floor(pixels, QImage::Format_RGB32);
    floor.fill(colour);
    return floor;
}

// Black where x < edgeCm, white beyond.
QImage halfBlackFloor(double sizeCm, double edgeCm, double pixelsPerCm) {
    const int side = qRound(sizeCm * pixelsPerCm);
    QImage floor = plainFloor({side, side}, Qt::white);
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the image is returned.
    QPainter(&floor).fillRect(QRectF(0, 0, edgeCm * pixelsPerCm, side), Qt::black);
    return floor;
}

}  // namespace

class tst_LightMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsRedLight_data();
    void readsRedLight();
    void averagesOverACentimetreDisc_data();
    void averagesOverACentimetreDisc();
    void sameReadingsAtAnyScale_data();
    void sameReadingsAtAnyScale();
    void seesTheNearestEdgeBeyondTheFloor_data();
    void seesTheNearestEdgeBeyondTheFloor();
    void noiseStaysWithinOne();
    void noiseRepeatsForASeed();
};

void tst_LightMap::readsRedLight_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("reading");

    QTest::newRow("white") << QColor(255, 255, 255) << 60;
    QTest::newRow("black") << QColor(0, 0, 0) << 30;
    // The reading is 30 + 30 * red / 255, rounded: red 20 gives 32.35 and so 32. Green and blue
    // have no part in it.
    QTest::newRow("bar green reflects little red") << QColor(20, 160, 20) << 32;
    QTest::newRow("pure green reads as black") << QColor(0, 255, 0) << 30;
    QTest::newRow("pure red reads as white") << QColor(255, 0, 0) << 60;
    QTest::newRow("mid grey reads the threshold") << QColor(128, 128, 128) << 45;
    QTest::newRow("red 42 rounds 34.94 up") << QColor(42, 0, 0) << 35;
    QTest::newRow("red 38 rounds 34.47 down") << QColor(38, 0, 0) << 34;
}

void tst_LightMap::readsRedLight() {
    QFETCH(QColor, colour);
    QFETCH(int, reading);

    const LightMap map(plainFloor({120, 80}, colour), 4.0);
    // The floor is 30 x 20 cm, so the first and last points lie 0.1 cm from a corner and their
    // discs reach past the floor. What lies outside must not alter the average.
    for (const QPointF at : {QPointF(0.1, 0.1), QPointF(15, 10), QPointF(29.9, 19.9)}) {
        QCOMPARE(map.reading(at), reading);
    }
}

void tst_LightMap::averagesOverACentimetreDisc_data() {
    QTest::addColumn<double>("offsetCm");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");

    QTest::newRow("disc wholly on black") << -0.8 << 30 << 30;
    // At 0.3 cm from the edge the disc must catch some of the other colour, at 0.8 cm none, which
    // bounds its radius. The mixed rows accept a range because the exact share depends on which
    // pixels count as inside.
    QTest::newRow("disc mostly on black") << -0.3 << 31 << 44;
    QTest::newRow("disc centred on the edge") << 0.0 << 38 << 52;
    QTest::newRow("disc mostly on white") << 0.3 << 46 << 59;
    QTest::newRow("disc wholly on white") << 0.8 << 60 << 60;
}

void tst_LightMap::averagesOverACentimetreDisc() {
    QFETCH(double, offsetCm);
    QFETCH(int, lowest);
    QFETCH(int, highest);

    const LightMap map(halfBlackFloor(40, 20, 4.0), 4.0);
    const int reading = map.reading({20 + offsetCm, 20});
    QVERIFY2(reading >= lowest && reading <= highest, qPrintable(QString::number(reading)));
}

void tst_LightMap::sameReadingsAtAnyScale_data() {
    QTest::addColumn<double>("pixelsPerCm");

    QTest::newRow("1 px per cm") << 1.0;
    // The edge at 20 cm falls between whole pixels at all five scales, here at pixel 50, so no
    // column is half covered and blurred by rounding.
    QTest::newRow("2.5 px per cm") << 2.5;
    QTest::newRow("4 px per cm") << 4.0;
    QTest::newRow("10 px per cm") << 10.0;
    QTest::newRow("33 px per cm") << 33.0;
}

void tst_LightMap::sameReadingsAtAnyScale() {
    QFETCH(double, pixelsPerCm);

    const LightMap map(halfBlackFloor(40, 20, pixelsPerCm), pixelsPerCm);
    QCOMPARE(map.reading({10, 20}), 30);
    QCOMPARE(map.reading({30, 20}), 60);
    // Even at 1 px per cm, a point 1 cm from the edge must not pick up pixels from across it.
    QCOMPARE(map.reading({19, 20}), 30);
    QCOMPARE(map.reading({21, 20}), 60);
    const int onEdge = map.reading({20, 20});
    QVERIFY2(onEdge > 35 && onEdge < 55, qPrintable(QString::number(onEdge)));
}

void tst_LightMap::seesTheNearestEdgeBeyondTheFloor_data() {
    QTest::addColumn<QPointF>("outside");
    QTest::addColumn<int>("reading");

    QTest::newRow("left of the black side") << QPointF(-5, 20) << 30;
    QTest::newRow("right of the white side") << QPointF(45, 20) << 60;
    QTest::newRow("above the black side") << QPointF(5, -30) << 30;
    // Coordinates far outside have to be brought back to the nearest edge pixel before the image
    // is read.
    QTest::newRow("far below the white side") << QPointF(35, 1e6) << 60;
}

void tst_LightMap::seesTheNearestEdgeBeyondTheFloor() {
    QFETCH(QPointF, outside);
    QFETCH(int, reading);

    QCOMPARE(LightMap(halfBlackFloor(40, 20, 4.0), 4.0).reading(outside), reading);
}

void tst_LightMap::noiseStaysWithinOne() {
    const LightMap map(plainFloor({40, 40}, Qt::white), 4.0);
    std::mt19937 noise(42);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) seen.insert(map.reading({5, 5}, noise()));
    // The set must match exactly, so all three values have to turn up as well as none beyond them.
    // The fixed seed gives the same draws on each run.
    QCOMPARE(seen, std::set<int>({59, 60, 61}));
}

void tst_LightMap::noiseRepeatsForASeed() {
    const LightMap map(plainFloor({40, 40}, Qt::black), 4.0);
    const auto readings = [&](unsigned seed) {
        // A new generator per call restarts the sequence; one shared between calls would make the
        // two runs for seed 7 differ.
        std::mt19937 noise(seed);
        std::vector<int> result;
        for (int i = 0; i < 200; ++i) result.push_back(map.reading({5, 5}, noise()));
        return result;
    };
    QCOMPARE(readings(7), readings(7));
    QVERIFY(readings(7) != readings(8));
}

QTEST_GUILESS_MAIN(tst_LightMap)
#include "tst_lightmap.moc"
