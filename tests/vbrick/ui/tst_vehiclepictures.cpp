// The live scene view copies the vehicle's body from pictures: it must lie where drawing it puts
// it and look the same, wherever within a pixel its centre falls and at any zoom.
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "ui/ScenePainter.h"
#include "ui/VehicleBodyPictures.h"

using namespace vbrick;

class tst_VehicleBodyPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void looksAsDrawn_data();
    void looksAsDrawn();
};

namespace {

constexpr QSize kCanvas(420, 420);

// The canvas on a floor-like grey, with the body painted by paint.
template <typename Paint>
QImage canvasWith(Paint paint) {
    QImage image(kCanvas, QImage::Format_RGB32);
    image.fill(QColor(230, 225, 215));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

}  // namespace

void tst_VehicleBodyPictures::looksAsDrawn_data() {
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("heading");
    // How far the copy may lie from the drawing: an eighth of a pixel where a picture is kept for
    // each quarter pixel, half a pixel where one picture serves.
    QTest::addColumn<double>("offset");
    QTest::newRow("whole pixel, arena") << QPointF(60, 60) << 2.3 << 0.0 << 0.125;
    QTest::newRow("quarter pixel, turned") << QPointF(60.25, 61.75) << 2.3 << 37.0 << 0.125;
    QTest::newRow("between quarters") << QPointF(80.4, 70.6) << 3.1 << 200.0 << 0.125;
    QTest::newRow("rounded to the next pixel") << QPointF(40.9, 40.1) << 1.0 << 90.0 << 0.125;
    QTest::newRow("zoomed in, one picture") << QPointF(210.3, 209.8) << 20.0 << 10.0 << 0.5;
}

void tst_VehicleBodyPictures::looksAsDrawn() {
    QFETCH(QPointF, centre);
    QFETCH(double, scale);
    QFETCH(double, heading);
    QFETCH(double, offset);
    const QImage drawn =
        canvasWith([&](QPainter& painter) { paintVehicleBody(painter, centre, heading, scale); });
    VehicleBodyPictures pictures;
    const QImage copied =
        canvasWith([&](QPainter& painter) { pictures.paint(painter, centre, scale); });
    // Both lie in the same place: the centres of what they cover, weighted by how far each pixel
    // is from the floor, differ by no more than the offset allowed. Nor does the copy cover more
    // or less than the drawing, give or take its smoothed edge.
    const QRgb floor = QColor(230, 225, 215).rgb();
    const auto centreOf = [&](const QImage& image, double& covered) {
        QPointF sum;
        covered = 0.0;
        for (int y = 0; y < kCanvas.height(); ++y) {
            for (int x = 0; x < kCanvas.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const double weight = std::abs(qRed(pixel) - qRed(floor)) +
                                      std::abs(qGreen(pixel) - qGreen(floor)) +
                                      std::abs(qBlue(pixel) - qBlue(floor));
                sum += weight * QPointF(x + 0.5, y + 0.5);
                covered += weight;
            }
        }
        return sum / covered;
    };
    double coveredDrawn = 0.0;
    double coveredCopied = 0.0;
    const QPointF drawnCentre = centreOf(drawn, coveredDrawn);
    const QPointF copiedCentre = centreOf(copied, coveredCopied);
    QVERIFY2(QLineF(drawnCentre, centre).length() < 0.05, "the drawing is the measure");
    const QPointF apart = copiedCentre - drawnCentre;
    QVERIFY2(std::abs(apart.x()) <= offset && std::abs(apart.y()) <= offset,
             qPrintable(QStringLiteral("%1, %2").arg(apart.x()).arg(apart.y())));
    QVERIFY2(std::abs(coveredCopied / coveredDrawn - 1.0) < 0.02,
             qPrintable(QString::number(coveredCopied / coveredDrawn)));
}

QTEST_MAIN(tst_VehicleBodyPictures)
#include "tst_vehiclebodypictures.moc"
