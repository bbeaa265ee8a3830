/*
 * Checks the Vehicle motion model: motor states go in one millisecond at a time, and the pose,
 * turntable angle or sensor position that results is compared with values worked out from the
 * wheel geometry. Lengths are centimetres with y growing down the image, so a growing heading
 * turns clockwise. Motors holds the left wheel, the turntable and the right wheel, in that order.
 * As the wheels lag behind their motors, the straight and turning tables go through runAndCoast(),
 * while the lag and square tests keep one Vehicle and also look at it in mid-run.
 */
#include <QTest>
#include <cmath>

#include "world/Vehicle.h"

// The macro specialises a Qt template, so it has to stand at global scope, ahead of the addColumn
// and QFETCH calls that use these types.
Q_DECLARE_METATYPE(vbrick::MotorState)
Q_DECLARE_METATYPE(vbrick::Motors)

using namespace vbrick;

namespace {

// Power stays at 7 while the switch is off, so a model that looked at power alone would drive.
constexpr MotorState kOff{false, true, 7};

MotorState forward(int power = 7) {
    return {true, true, power};
}
MotorState backward(int power = 7) {
    return {true, false, power};
}

void run(Vehicle& vehicle, const Motors& motors, int milliseconds) {
    for (int ms = 0; ms < milliseconds; ++ms) vehicle.step(motors);
}

// Runs the motors for the given time, then lets the wheels coast to a stop.
Pose runAndCoast(const Pose& start, const Motors& motors, int milliseconds) {
    Vehicle vehicle(start);
    run(vehicle, motors, milliseconds);
    // A second is long enough for the remaining lag to sink below the tolerances used here, so the
    // ground covered equals speed times motor time.
    run(vehicle, {kOff, kOff, kOff}, 1000);
    return vehicle.pose();
}

// Signed difference of two headings in (-180, 180].
double headingDifference(double a, double b) {
    // Example: 359.995 against 0 gives 359.995, which is above 180 and becomes -0.005; a plain
    // subtraction would miss the 0.01 tolerance.
    const double difference = normalizedDegrees(a - b);
    return difference > 180.0 ? difference - 360.0 : difference;
}

}  // namespace

// QtTest pairs name() with name_data() by spelling alone and runs name() once per row, so the two
// have to be renamed together or QFETCH finds no data.
class tst_Vehicle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drivesStraight_data();
    void drivesStraight();
    void turns_data();
    void turns();
    void wheelsLagBehindTheirMotors();
    void quadratProgramClosesTheSquare();
    void turntable_data();
    void turntable();
    void sensorPositions_data();
    void sensorPositions();
};

void tst_Vehicle::drivesStraight_data() {
    QTest::addColumn<MotorState>("motor");
    QTest::addColumn<double>("heading");
    QTest::addColumn<QPointF>("cmPerSecond");

    // On the spot each wheel runs a quarter circle of radius 7 cm: 7 * pi / 2 = 10.996 cm, and
    // 10.996 / 1.1 = 9.996 cm/s.
    const double full = 9.996;  // 14 cm wheel base turning 90 degrees in 1.1 s
    QTest::newRow("power 7 forward along +x") << forward() << 0.0 << QPointF(full, 0);
    QTest::newRow("power 7 forward facing down the image") << forward() << 90.0 << QPointF(0, full);
    QTest::newRow("power 7 backward") << backward() << 0.0 << QPointF(-full, 0);
    QTest::newRow("power 7 forward at 135 degrees")
        << forward() << 135.0 << QPointF(-full, full) / std::sqrt(2.0);
    QTest::newRow("power 1 is a seventh") << forward(1) << 0.0 << QPointF(full / 7, 0);
    QTest::newRow("power 4 is four sevenths") << forward(4) << 0.0 << QPointF(full * 4 / 7, 0);
    QTest::newRow("power 0 stands") << forward(0) << 0.0 << QPointF(0, 0);
    QTest::newRow("switched off stands") << kOff << 0.0 << QPointF(0, 0);
    QTest::newRow("power above 7 counts as 7") << forward(9) << 0.0 << QPointF(full, 0);
}

void tst_Vehicle::drivesStraight() {
    QFETCH(MotorState, motor);
    QFETCH(double, heading);
    QFETCH(QPointF, cmPerSecond);

    const Pose start{50, 40, heading};
    const Pose end = runAndCoast(start, {motor, kOff, motor}, 2000);
    QVERIFY(std::abs(end.x - (start.x + 2 * cmPerSecond.x())) < 0.01);
    QVERIFY(std::abs(end.y - (start.y + 2 * cmPerSecond.y())) < 0.01);
    QCOMPARE(end.heading, heading);
}

void tst_Vehicle::turns_data() {
    QTest::addColumn<Motors>("motors");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QPointF>("endPosition");
    QTest::addColumn<double>("endHeading");

    // Facing +x from (0, 0), the left wheel is at (0, -7) and the right wheel at (0, 7).
    QTest::newRow("right on the spot: quarter turn clockwise in 1.1 s")
        << Motors{forward(), kOff, backward()} << 1100 << QPointF(0, 0) << 90.0;
    QTest::newRow("left on the spot: quarter turn anticlockwise in 1.1 s")
        << Motors{backward(), kOff, forward()} << 1100 << QPointF(0, 0) << 270.0;
    QTest::newRow("right on the spot for 2.2 s faces back")
        << Motors{forward(), kOff, backward()} << 2200 << QPointF(0, 0) << 180.0;
    // The driven wheel circles at 14 cm and covers 9.996 * 2.2 = 21.99 cm, a quarter circle. The
    // vehicle's centre starts 7 cm above the pivot (0, 7) and swings clockwise to 7 cm on its +x
    // side, hence (7, 7).
    QTest::newRow("left wheel alone pivots about the right wheel")
        << Motors{forward(), kOff, kOff} << 2200 << QPointF(7, 7) << 90.0;
    // The pivot is (0, -7); the centre's offset (0, 7) turns clockwise into (-7, 0), which gives
    // (-7, -7).
    QTest::newRow("right wheel alone backward pivots about the left wheel")
        << Motors{kOff, kOff, backward()} << 2200 << QPointF(-7, -7) << 90.0;
    QTest::newRow("power 0 on both wheels stands")
        << Motors{forward(0), kOff, backward(0)} << 1100 << QPointF(0, 0) << 0.0;
}

void tst_Vehicle::turns() {
    QFETCH(Motors, motors);
    QFETCH(int, milliseconds);
    QFETCH(QPointF, endPosition);
    QFETCH(double, endHeading);

    const Pose end = runAndCoast({0, 0, 0}, motors, milliseconds);
    QVERIFY2(std::abs(headingDifference(end.heading, endHeading)) < 0.01,
             qPrintable(QString::number(end.heading)));
    QVERIFY(std::abs(end.x - endPosition.x()) < 0.01);
    QVERIFY(std::abs(end.y - endPosition.y()) < 0.01);
}

// The wheels need a moment to follow a motor and coast as long after it stops, but in the end
// cover the ground and angle of the time the motor ran.
void tst_Vehicle::wheelsLagBehindTheirMotors() {
    // Once up to speed, the wheels trail the motors by a constant distance: lag time times full
    // speed.
    const double lagCm = vehicle::kWheelLagSeconds * vehicle::kFullSpeedCmPerSecond;
    Vehicle straight({0, 0, 0});
    run(straight, {forward(), kOff, forward()}, 1000);
    const double afterOneSecond = straight.pose().x;
    QVERIFY2(std::abs(afterOneSecond - (9.996 - lagCm)) < 0.01,
             qPrintable(QString::number(afterOneSecond)));
    // This second begins at full speed, so it has to cover the whole 9.996 cm with no lag taken
    // off.
    run(straight, {forward(), kOff, forward()}, 1000);
    QVERIFY(std::abs(straight.pose().x - afterOneSecond - 9.996) < 1e-4);
    // Coasting pays back lagCm, bringing the total to 19.992 cm.
    run(straight, {kOff, kOff, kOff}, 1000);
    QVERIFY(std::abs(straight.pose().x - 2 * 9.996) < 1e-4);

    Vehicle spin({0, 0, 0});
    run(spin, {forward(), kOff, backward()}, 1100);
    const double shortBy = 90.0 - spin.pose().heading;
    QVERIFY2(std::abs(shortBy - vehicle::kWheelLagSeconds * 90 / 1.1) < 0.05,
             qPrintable(QString::number(shortBy)));
}

// Four times straight for 2.0 s and right for 1.1 s, the motors never stopping in between.
void tst_Vehicle::quadratProgramClosesTheSquare() {
    // The middle motor drives the turntable only, so running it throughout must not disturb the
    // square.
    const Motors straight{forward(), forward(), forward()};
    const Motors right{forward(), forward(), backward()};
    Vehicle vehicle({30, 30, 0});
    std::vector<QPointF> corners{vehicle.pose().position()};
    for (int side = 0; side < 4; ++side) {
        run(vehicle, straight, 2000);
        run(vehicle, right, 1100);
        corners.push_back(vehicle.pose().position());
    }
    // The last corner was taken before this coasting. Position and heading are compared with the
    // start only now, when the four turns have added up to the full 360 degrees.
    run(vehicle, {kOff, kOff, kOff}, 1000);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const double side = QLineF(corners[i - 1], corners[i]).length();
        QVERIFY2(std::abs(side - 20) < 0.1,
                 qPrintable(QStringLiteral("side %1: %2").arg(i).arg(side)));
    }
    QVERIFY2(QLineF(vehicle.pose().position(), QPointF(30, 30)).length() < 0.3,
             qPrintable(QStringLiteral("%1, %2").arg(vehicle.pose().x).arg(vehicle.pose().y)));
    QVERIFY(std::abs(headingDifference(vehicle.pose().heading, 0)) < 0.01);
}

void tst_Vehicle::turntable_data() {
    QTest::addColumn<MotorState>("motor");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<double>("degrees");

    QTest::newRow("forward at power 7 turns clockwise") << forward() << 1000 << 180.0;
    QTest::newRow("backward turns anticlockwise") << backward() << 500 << 270.0;
    QTest::newRow("a full round comes back to 0") << forward() << 2000 << 0.0;
    QTest::newRow("power 0 stands") << forward(0) << 1000 << 0.0;
    QTest::newRow("off stands") << kOff << 1000 << 0.0;
}

void tst_Vehicle::turntable() {
    QFETCH(MotorState, motor);
    QFETCH(int, milliseconds);
    QFETCH(double, degrees);

    Vehicle vehicle({10, 10, 0});
    // No coasting follows here: unlike the wheels, the turntable has to be at its angle as soon as
    // the motor time is over.
    for (int ms = 0; ms < milliseconds; ++ms) vehicle.step({kOff, motor, kOff});
    QVERIFY2(std::abs(headingDifference(vehicle.turntableDegrees(), degrees)) < 0.01,
             qPrintable(QString::number(vehicle.turntableDegrees())));
    QCOMPARE(vehicle.pose(), Pose({10, 10, 0}));
}

void tst_Vehicle::sensorPositions_data() {
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("sensor");
    QTest::addColumn<QPointF>("position");

    // The sensors sit 8 cm ahead of the centre and 2.5 cm apart, so from (50, 20) the left one is
    // at (50 + 8, 20 - 2.5).
    QTest::newRow("facing +x, sensor 0 on the left (up the image)")
        << 0.0 << 0 << QPointF(58, 17.5);
    QTest::newRow("facing +x, sensor 1 in the centre") << 0.0 << 1 << QPointF(58, 20);
    QTest::newRow("facing +x, sensor 2 on the right") << 0.0 << 2 << QPointF(58, 22.5);
    QTest::newRow("facing down, sensor 0 on the left (+x)") << 90.0 << 0 << QPointF(52.5, 28);
    QTest::newRow("facing down, sensor 2 on the right (-x)") << 90.0 << 2 << QPointF(47.5, 28);
}

void tst_Vehicle::sensorPositions() {
    QFETCH(double, heading);
    QFETCH(int, sensor);
    QFETCH(QPointF, position);

    const Pose pose{50, 20, heading};
    const QPointF actual = sensorPosition(pose, sensor);
    QVERIFY2(QLineF(actual, position).length() < 1e-9,
             qPrintable(QStringLiteral("%1, %2").arg(actual.x()).arg(actual.y())));
    // The qualification is needed because the test method of the same name hides the free function
    // inside this class.
    QCOMPARE(vbrick::sensorPositions(pose)[static_cast<std::size_t>(sensor)], actual);
}

QTEST_GUILESS_MAIN(tst_Vehicle)
#include "tst_vehicle.moc"
