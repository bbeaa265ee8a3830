// What the scene view paints: every stretch of the path between its points, however long the
// path; the walls, the selected one marked, and only where the paint is due.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>
#include <cmath>
#include <vector>

#include "ui/SceneMapping.h"
#include "ui/ScenePainter.h"

using namespace vbrick;

class tst_ScenePainter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsEveryStretchOfAPath_data();
    void paintsEveryStretchOfAPath();
    void paintsWallsWhereDue_data();
    void paintsWallsWhereDue();
    void paintsScaleBarWhereDue_data();
    void paintsScaleBarWhereDue();
};

void tst_ScenePainter::paintsEveryStretchOfAPath_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("one stretch") << 2;
    QTest::newRow("one piece, full") << 257;
    QTest::newRow("one point over a piece") << 258;
    QTest::newRow("many pieces") << 1000;
}

void tst_ScenePainter::paintsEveryStretchOfAPath() {
    QFETCH(int, points);
    // Ten pixels per cm and a point every 0.5 cm along a row: a stretch left out leaves a gap of
    // five pixels between two points.
    const double lengthCm = points * 0.5 + 2.0;
    const QSize size(static_cast<int>(lengthCm * 10), 20);
    const SceneMapping mapping(QSizeF(lengthCm, 2), size);
    std::vector<QPointF> path;
    for (int i = 0; i < points; ++i) path.emplace_back(1.0 + i * 0.5, 1.0);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintPath(painter, path, mapping);
    painter.end();
    const auto painted = [&](QPointF cm) {
        const QPointF at = mapping.toWidget(cm);
        return qAlpha(image.pixel(qFloor(at.x()), qFloor(at.y()))) > 0;
    };
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const QPointF middle = (path[i] + path[i + 1]) / 2.0;
        QVERIFY2(painted(path[i]) && painted(middle), qPrintable(QString::number(i)));
    }
    QVERIFY(painted(path.back()));
    QVERIFY(!painted(path.back() + QPointF(0.5, 0.0)));
}

void tst_ScenePainter::paintsWallsWhereDue_data() {
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QRect>("dirty");
    QTest::addColumn<bool>("painted");
    const QRect all(0, 0, 400, 200);
    QTest::newRow("a wall") << false << all << true;
    QTest::newRow("the selected wall") << true << all << true;
    QTest::newRow("a wall where nothing is due") << true << QRect(0, 0, 400, 50) << false;
}

// At 4 pixels a centimetre a wall across the floor at y = 25 cm is 4 pixels thick around y = 100;
// the selection marks a rim beside it.
void tst_ScenePainter::paintsWallsWhereDue() {
    QFETCH(bool, selected);
    QFETCH(QRect, dirty);
    QFETCH(bool, painted);
    const SceneMapping mapping(QSizeF(100, 50), QSize(400, 200));
    const std::vector<Wall> walls{{{10, 25}, {90, 25}}, {{50, 5}, {50, 10}}};
    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintWalls(painter, walls, mapping, selected ? std::optional<std::size_t>(0) : std::nullopt,
               dirty);
    painter.end();
    QCOMPARE(qAlpha(image.pixel(200, 100)) > 0, painted);
    if (painted) QCOMPARE(QColor(image.pixel(200, 100)), QColor(64, 64, 64));
    const QColor rim = QColor::fromRgba(image.pixel(200, 103));
    QCOMPARE(rim.alpha() > 0, selected && painted);
    if (rim.alpha() > 0) QVERIFY2(rim.red() > 200 && rim.blue() < 50, qPrintable(rim.name()));
    // The short wall lies in every dirty area of the table, and is not selected.
    QCOMPARE(QColor(image.pixel(200, 30)), QColor(64, 64, 64));
    QCOMPARE(qAlpha(image.pixel(203, 30)), 0);
}

void tst_ScenePainter::paintsScaleBarWhereDue_data() {
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<QSizeF>("floorCm");
    // The bar "20 cm" at 4 pixels a centimetre, in a font 10 pixels high, was painted before.
    QTest::newRow("as painted before") << 10 << QSizeF(100, 50);
    QTest::newRow("a larger font") << 40 << QSizeF(100, 50);
    QTest::newRow("a shorter text") << 10 << QSizeF(1000, 500);
    QTest::newRow("a smaller font and a shorter text") << 7 << QSizeF(1000, 500);
}

// The bar is painted when the dirty area touches its box, along its top row or its right
// column, and not when it misses the box by a pixel, though the font or the text changed since
// the bar was last painted.
void tst_ScenePainter::paintsScaleBarWhereDue() {
    QFETCH(int, fontPixels);
    QFETCH(QSizeF, floorCm);
    const QSize widget(400, 200);
    ScaleBar bar;
    const auto painted = [&](int pixels, const SceneMapping& mapping, const QRect& dirty) {
        QImage image(widget, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(pixels);
        painter.setFont(font);
        bar.paint(painter, mapping, widget, dirty);
        painter.end();
        return qAlpha(image.pixel(10, widget.height() - 10)) > 0;
    };
    QVERIFY(painted(10, SceneMapping(QSizeF(100, 50), widget), QRect(QPoint(), widget)));
    const SceneMapping mapping(floorCm, widget);
    // Where the box lies: from the corner, as high as a line of text and as wide as the bar
    // and its text, with room around them; the bar is at most 120 pixels long.
    QImage probe(1, 1, QImage::Format_ARGB32);
    QPainter measuring(&probe);
    QFont font = measuring.font();
    font.setPixelSize(fontPixels);
    measuring.setFont(font);
    const QFontMetrics metrics = measuring.fontMetrics();
    const double lengthCm = scaleBarCm(mapping.scale(), 120.0);
    const int top = widget.height() - 8 - metrics.height() - 10;
    const int right = 8 + static_cast<int>(std::ceil(lengthCm * mapping.scale())) +
                      metrics.horizontalAdvance(scaleBarText(lengthCm)) + 18 - 1;
    measuring.end();
    QVERIFY(painted(fontPixels, mapping, QRect(0, top, widget.width(), 1)));
    QVERIFY(!painted(fontPixels, mapping, QRect(0, top - 1, widget.width(), 1)));
    QVERIFY(painted(fontPixels, mapping, QRect(right, 0, 1, widget.height())));
    QVERIFY(!painted(fontPixels, mapping, QRect(right + 1, 0, 1, widget.height())));
}

QTEST_MAIN(tst_ScenePainter)
#include "tst_scenepainter.moc"
