// The live scene view copies most of the vehicle from pictures: it must lie where drawing it puts
// it and look the same, wherever within a pixel its centre falls, at any zoom and heading, and a
// vehicle whose look changed must not be shown from the pictures of another look.
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "ui/ScenePainter.h"
#include "ui/VehiclePictures.h"

using namespace vbrick;

Q_DECLARE_METATYPE(vbrick::VehicleLook)

class tst_VehiclePictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void looksAsDrawn_data();
    void looksAsDrawn();
    void changedLookIsDrawnAnew_data();
    void changedLookIsDrawnAnew();
};

namespace {

constexpr QSize kCanvas(420, 420);
const QColor kFloor(230, 225, 215);

// The canvas on a floor-like grey, with the vehicle painted by paint.
template <typename Paint>
QImage canvasWith(Paint paint) {
    QImage image(kCanvas, QImage::Format_RGB32);
    image.fill(kFloor);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

// A square floor that fills the canvas at this scale, so that a floor point p lies at p * scale.
SceneMapping mappingAt(double scale) {
    return SceneMapping(QSizeF(kCanvas) / scale, kCanvas);
}

VehicleLook lookAt(QPointF centre, double scale, double heading) {
    VehicleLook look;
    look.pose = {centre.x() / scale, centre.y() / scale, heading};
    look.turntableDegrees = 75.0;
    look.motors[0].on = true;
    look.motors[1].on = true;
    look.motors[2] = {true, false, 5};
    look.sensors[0].kind = SensorKind::Touch;
    look.sensors[1] = {SensorKind::Light, SensorMode::Percent, 52};
    return look;
}

// What the view shows of the look, once its pictures are made: the first frame of a look draws
// it, the next ones copy it.
QImage copied(VehiclePictures& pictures, const VehicleLook& look, const SceneMapping& mapping) {
    canvasWith([&](QPainter& painter) { pictures.paint(painter, look, mapping); });
    return canvasWith([&](QPainter& painter) { pictures.paint(painter, look, mapping); });
}

QImage drawn(const VehicleLook& look, const SceneMapping& mapping) {
    return canvasWith([&](QPainter& painter) { paintVehicle(painter, look, mapping); });
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The centre of what covers the floor, each pixel weighted by how far it is from the floor's
// colour, and the sum of the weights.
QPointF centreOf(const QImage& image, double& covered) {
    QPointF sum;
    covered = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const double weight = std::abs(qRed(pixel) - kFloor.red()) +
                                  std::abs(qGreen(pixel) - kFloor.green()) +
                                  std::abs(qBlue(pixel) - kFloor.blue());
            sum += weight * QPointF(x + 0.5, y + 0.5);
            covered += weight;
        }
    }
    return sum / covered;
}

}  // namespace

void tst_VehiclePictures::looksAsDrawn_data() {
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

void tst_VehiclePictures::looksAsDrawn() {
    QFETCH(QPointF, centre);
    QFETCH(double, scale);
    QFETCH(double, heading);
    QFETCH(double, offset);
    const SceneMapping mapping = mappingAt(scale);
    const VehicleLook look = lookAt(centre, scale, heading);
    VehiclePictures pictures;
    const QImage fromPictures = copied(pictures, look, mapping);
    const QImage fromDrawing = drawn(look, mapping);
    // Both lie in the same place: the centres of what they cover differ by no more than the
    // offset allowed. Nor does the copy cover more or less than the drawing, give or take its
    // smoothed edges.
    double coveredDrawn = 0.0;
    double coveredCopied = 0.0;
    const QPointF drawnCentre = centreOf(fromDrawing, coveredDrawn);
    const QPointF copiedCentre = centreOf(fromPictures, coveredCopied);
    const QPointF apart = copiedCentre - drawnCentre;
    QVERIFY2(std::abs(apart.x()) <= offset && std::abs(apart.y()) <= offset,
             qPrintable(QStringLiteral("%1, %2").arg(apart.x()).arg(apart.y())));
    QVERIFY2(std::abs(coveredCopied / coveredDrawn - 1.0) < 0.02,
             qPrintable(QString::number(coveredCopied / coveredDrawn)));
}

void tst_VehiclePictures::changedLookIsDrawnAnew_data() {
    QTest::addColumn<VehicleLook>("changed");
    const double scale = 2.3;
    const VehicleLook kept = lookAt({120, 100}, scale, 30.0);
    VehicleLook look = kept;
    look.bumperPressed = true;
    QTest::newRow("bumper pressed") << look;
    look = kept;
    look.sensors[0].kind = SensorKind::None;
    QTest::newRow("touch sensor gone") << look;
    look = kept;
    look.sensors[1].kind = SensorKind::None;
    QTest::newRow("light sensor gone") << look;
    look = kept;
    look.sensors[2] = {SensorKind::Light, SensorMode::Percent, 40};
    QTest::newRow("light sensor added") << look;
    look = kept;
    look.motors[0].forward = false;
    QTest::newRow("left wheel backward") << look;
    look = kept;
    look.motors[2].on = false;
    QTest::newRow("right wheel stopped") << look;
    look = kept;
    look.motors[1].forward = false;
    QTest::newRow("turntable backward") << look;
    look = kept;
    look.pose.heading = 120.0;
    QTest::newRow("turned") << look;
    look = kept;
    look.turntableDegrees = 160.0;
    QTest::newRow("turntable's arm moved") << look;
    look = kept;
    look.sensors[1].reading = 31;
    QTest::newRow("darker reading") << look;
    look = kept;
    look.pose.x += 1.0 / scale;
    QTest::newRow("a pixel further") << look;
}

void tst_VehiclePictures::changedLookIsDrawnAnew() {
    QFETCH(VehicleLook, changed);
    const SceneMapping mapping = mappingAt(2.3);
    const VehicleLook kept = lookAt({120, 100}, 2.3, 30.0);
    VehiclePictures pictures;
    copied(pictures, kept, mapping);
    // The vehicle's centre lies on a whole pixel: copy and drawing differ only by rounding. The
    // look the vehicle had is shown as it was when it comes back.
    for (const VehicleLook& look : {changed, kept}) {
        const int difference =
            largestDifference(copied(pictures, look, mapping), drawn(look, mapping));
        QVERIFY2(difference <= 4, qPrintable(QString::number(difference)));
    }
}

QTEST_MAIN(tst_VehiclePictures)
#include "tst_vehiclepictures.moc"
