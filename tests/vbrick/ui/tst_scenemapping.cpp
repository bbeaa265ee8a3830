/*
 * Checks the arithmetic between floor centimetres and widget pixels, and the choice of the scale
 * bar's length, on numbers alone and without a window. The tests come in pairs: a _data slot fills
 * a table, and QTest runs the slot of the same name once for every row. A row has to stream its
 * values in the order of the addColumn calls and with exactly their types, because QFETCH looks a
 * column up by name and checks its type.
 */
#include <QTest>

#include "ui/SceneMapping.h"

using namespace vbrick;

class tst_SceneMapping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesFloorPointsUnderZoomAndPan_data();
    void placesFloorPointsUnderZoomAndPan();
    void scaleBarTakesTheLongestRoundLengthThatFits_data();
    void scaleBarTakesTheLongestRoundLengthThatFits();
};

// The expected pixels follow from the scale that fits the whole floor, the smaller of the width
// and height ratios: 400 x 300 gives 2 pixels a centimetre, 400 x 150 gives 1 and leaves 100
// pixels free on either side.
void tst_SceneMapping::placesFloorPointsUnderZoomAndPan_data() {
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QPointF>("zoomAt");  // in pixels
    QTest::addColumn<double>("factor");
    QTest::addColumn<QPointF>("pan");  // in pixels, after the zoom
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("cm");
    QTest::addColumn<QPointF>("pixels");
    // The floor is 200 x 150 cm throughout.
    QTest::newRow("whole floor, centred in a wider widget")
        << QSize(400, 150) << QPointF() << 1.0 << QPointF() << 1.0 << QPointF(0, 0)
        << QPointF(100, 0);
    QTest::newRow("whole floor, its far corner") << QSize(400, 150) << QPointF() << 1.0 << QPointF()
                                                 << 1.0 << QPointF(200, 150) << QPointF(300, 150);
    QTest::newRow("zoom 2 at the middle doubles around it")
        << QSize(400, 300) << QPointF(200, 150) << 2.0 << QPointF() << 2.0 << QPointF(50, 75)
        << QPointF(0, 150);
    QTest::newRow("zoom keeps the point under the mouse")
        << QSize(400, 300) << QPointF(100, 100) << 2.0 << QPointF() << 2.0 << QPointF(50, 50)
        << QPointF(100, 100);
    QTest::newRow("zoom at the corner keeps the corner")
        << QSize(400, 300) << QPointF(0, 0) << 3.0 << QPointF() << 3.0 << QPointF(0, 0)
        << QPointF(0, 0);
    QTest::newRow("dragging the floor right shows more of its left")
        << QSize(400, 300) << QPointF(200, 150) << 2.0 << QPointF(40, -20) << 2.0 << QPointF(50, 75)
        << QPointF(40, 130);
    // At zoom 2 the floor is 800 pixels wide and its left edge lies at -200, so only 200 of the
    // 1000 pixels are taken.
    QTest::newRow("dragging stops where the floor's edge reaches the widget's")
        << QSize(400, 300) << QPointF(200, 150) << 2.0 << QPointF(1000, 0) << 2.0 << QPointF(0, 75)
        << QPointF(0, 150);
    QTest::newRow("no smaller than the whole floor")
        << QSize(400, 300) << QPointF(50, 50) << 0.25 << QPointF(30, 30) << 1.0 << QPointF(200, 150)
        << QPointF(400, 300);
    // One centimetre right of the fixed middle is 2 pixels at zoom 1, hence 2 * kMaxZoom here.
    QTest::newRow("no larger than the largest zoom")
        << QSize(400, 300) << QPointF(200, 150) << 1000.0 << QPointF() << SceneMapping::kMaxZoom
        << QPointF(101, 75) << QPointF(200 + 2 * SceneMapping::kMaxZoom, 150);
    // The floor fits at 1.5 pixels a centimetre; zoomed it is 450 pixels high, still less than
    // 500, so the pan downwards has no effect.
    QTest::newRow("a narrow widget: the floor's height centred")
        << QSize(300, 500) << QPointF(150, 250) << 2.0 << QPointF(0, 500) << 2.0 << QPointF(100, 75)
        << QPointF(150, 250);
}

void tst_SceneMapping::placesFloorPointsUnderZoomAndPan() {
    QFETCH(QSize, widget);
    QFETCH(QPointF, zoomAt);
    QFETCH(double, factor);
    QFETCH(QPointF, pan);
    QFETCH(double, zoom);
    QFETCH(QPointF, cm);
    QFETCH(QPointF, pixels);
    const SceneMapping mapping =
        SceneMapping(QSizeF(200, 150), widget).zoomedAt(zoomAt, factor).panned(pan);
    QCOMPARE(mapping.zoom(), zoom);
    const QPointF shown = mapping.toWidget(cm);
    QVERIFY2(QLineF(shown, pixels).length() < 1e-9,
             qPrintable(QStringLiteral("%1, %2").arg(shown.x()).arg(shown.y())));
    // Starts from the table's pixels, not from the computed ones, so an error in toWidget cannot
    // cancel one in toScene.
    QVERIFY(QLineF(mapping.toScene(pixels), cm).length() < 1e-9);
}

void tst_SceneMapping::scaleBarTakesTheLongestRoundLengthThatFits_data() {
    QTest::addColumn<double>("pixelsPerCm");
    QTest::addColumn<double>("mostPixels");
    QTest::addColumn<QString>("text");
    // 120 / 3.2 leaves room for 37.5 cm, and 20 is the longest round length within it.
    QTest::newRow("whole arena in a wide view") << 3.2 << 120.0 << "20 cm";
    QTest::newRow("exactly fits") << 2.4 << 120.0 << "50 cm";
    QTest::newRow("metres") << 1.0 << 120.0 << "1 m";
    QTest::newRow("narrow view, small scale") << 0.4 << 100.0 << "2 m";
    QTest::newRow("zoomed far in") << 50.0 << 120.0 << "2 cm";
    QTest::newRow("nothing fits: the shortest") << 200.0 << 120.0 << "1 cm";
    QTest::newRow("nothing is too short: the longest") << 0.01 << 120.0 << "10 m";
}

void tst_SceneMapping::scaleBarTakesTheLongestRoundLengthThatFits() {
    QFETCH(double, pixelsPerCm);
    QFETCH(double, mostPixels);
    QFETCH(QString, text);
    QCOMPARE(scaleBarText(scaleBarCm(pixelsPerCm, mostPixels)), text);
}

QTEST_GUILESS_MAIN(tst_SceneMapping)
#include "tst_scenemapping.moc"
