// What the scene view paints: every stretch of the path between its points, however long the
// path; the walls, the selected one marked, and only where the paint is due.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>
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

QTEST_MAIN(tst_ScenePainter)
#include "tst_scenepainter.moc"
