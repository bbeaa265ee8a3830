// The scene's path as painted: every stretch between its points, however long the path.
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

QTEST_MAIN(tst_ScenePainter)
#include "tst_scenepainter.moc"
