/*
 * Exercises World, which joins a vehicle to a scene of floor image, obstacles and start pose:
 * driving, path recording, placing, light readings, collisions and changes to the obstacles. Tests
 * that need a world take a fresh one from stripedWorld(), so none depends on what another left
 * behind. The expected numbers rest on a round body reaching 9 cm from its centre, light sensors 8
 * cm ahead of it and a full speed just under 10 cm/s.
 */
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "world/World.h"

using namespace vbrick;

namespace {

constexpr MotorState kOff{false, true, 7};
constexpr MotorState kForward{true, true, 7};
constexpr MotorState kBackward{true, false, 7};
constexpr Motors kStraight{kForward, kOff, kForward};
constexpr Motors kSpinRight{kForward, kOff, kBackward};

// A 100 x 80 cm white floor at 4 px per cm whose top strip (y < 49 cm) is black.
Scene stripedScene() {
    Scene scene;
    scene.floor = QImage(400, 320, QImage::Format_RGB32);
    scene.floor.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so it has let go of the
    // image before the scene is returned. The strip is 49 * 4 = 196 pixel rows high.
    QPainter(&scene.floor).fillRect(0, 0, 400, 49 * 4, Qt::black);
    scene.start = {20, 60, 0};
    return scene;
}

World stripedWorld() {
    // A fixed seed gives each world the same random sequence, which keeps runs repeatable and lets
    // two worlds be compared.
    return World(stripedScene(), std::mt19937(3));
}

}  // namespace

class tst_World : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stepsInMilliseconds();
    void pathHoldsPointsHalfACentimetreApart();
    void longPathThinsItsOlderHalf();
    void resetReturnsToTheStart();
    void poseBecomesTheStartWhereTheBodyIsFree_data();
    void poseBecomesTheStartWhereTheBodyIsFree();
    void placeKeepsTheBodyOnTheFloor_data();
    void placeKeepsTheBodyOnTheFloor();
    void turnToKeepsHeadingsInOneRound_data();
    void turnToKeepsHeadingsInOneRound();
    void readsEachSensorWhereItLooks_data();
    void readsEachSensorWhereItLooks();
    void refusesAnUnknownSensor();
    void bumperHoldsWhileTouching();
    void obstaclesCanBeAddedMovedAndRemoved();
    void refusesAnUnknownObstacle();
    void newSceneBringsItsFloorAndStart();
};

void tst_World::stepsInMilliseconds() {
    World once = stripedWorld();
    World often = stripedWorld();
    once.step(1500, kStraight);
    // The split of time into calls must not matter: 1500 single milliseconds have to end at the
    // same pose as one call of 1500.
    for (int i = 0; i < 1500; ++i) often.step(1, kStraight);
    QCOMPARE(once.pose(), often.pose());
    once.step(1000, {});  // coasting to a stop
    QVERIFY(std::abs(once.pose().x - (20 + 1.5 * vehicle::kFullSpeedCmPerSecond)) < 1e-4);
}

void tst_World::pathHoldsPointsHalfACentimetreApart() {
    World world = stripedWorld();
    world.step(1000, kStraight);
    world.step(1100, kSpinRight);  // the straight's last 0.5 cm, then on the spot
    const std::vector<QPointF>& path = world.path();
    // A point is added at the first millisecond that is at least 0.5 cm from the last one. Of the
    // 9.996 cm driven that makes 19 points, and the start is the twentieth; turning on the spot
    // adds none.
    QCOMPARE(path.size(), std::size_t(20));
    QCOMPARE(path.front(), QPointF(20, 60));
    for (std::size_t i = 1; i < path.size(); ++i) {
        QVERIFY(QLineF(path[i - 1], path[i]).length() >= 0.5);
        // One millisecond at full speed moves the vehicle about 0.01 cm, which bounds how far a
        // gap can exceed 0.5 cm.
        QVERIFY(QLineF(path[i - 1], path[i]).length() < 0.52);
    }

    world.clearPath();
    QCOMPARE(world.path(), std::vector<QPointF>{world.pose().position()});
}

// A path at the limit: one point a centimetre along x. Thinning keeps the first point, every
// second point of the older half and all of the newer half.
void tst_World::longPathThinsItsOlderHalf() {
    std::vector<QPointF> path;
    // Counting up to and including the limit makes kMaxPathPoints + 1 points.
    for (std::size_t i = 0; i <= vbrick::kMaxPathPoints; ++i) {
        path.emplace_back(static_cast<double>(i), 0.0);
    }
    const std::vector<QPointF> before = path;
    vbrick::thinOlderPath(path);
    const std::size_t older = before.size() / 2;
    // With 9 points, older is 4: points 0 and 2 stay of the older half, 1 + 3 / 2 = 2, and the
    // newer 5 follow, 7 in all.
    QCOMPARE(path.size(), 1 + (older - 1) / 2 + (before.size() - older));
    QCOMPARE(path.front(), before.front());
    QCOMPARE(path.back(), before.back());
    QCOMPARE(path[1], before[2]);
    QVERIFY(std::is_sorted(path.begin(), path.end(),
                           [](QPointF a, QPointF b) { return a.x() < b.x(); }));
    // Finding the first newer point and counting from it to the end shows that thinning stopped
    // exactly at the middle.
    const auto newer = std::find(path.begin(), path.end(), before[older]);
    QVERIFY(newer != path.end());
    QCOMPARE(static_cast<std::size_t>(path.end() - newer), before.size() - older);
}

void tst_World::resetReturnsToTheStart() {
    World world = stripedWorld();
    // Unequal wheels and a running turntable change position, heading and turntable angle, so the
    // reset has each of them to restore.
    world.step(700, {kForward, kForward, kBackward});
    world.reset();
    QCOMPARE(world.pose(), Pose({20, 60, 0}));
    QCOMPARE(world.turntableDegrees(), 0.0);
    QCOMPARE(world.path(), std::vector<QPointF>{QPointF(20, 60)});
}

void tst_World::poseBecomesTheStartWhereTheBodyIsFree_data() {
    QTest::addColumn<QPointF>("obstacle");
    QTest::addColumn<bool>("taken");
    QTest::newRow("free floor") << QPointF(20, 20) << true;
    // The 6 cm square around x = 62 spans 59 to 65, so the vehicle's centre at (60, 40) lies
    // inside it.
    QTest::newRow("in an obstacle") << QPointF(62, 40) << false;
}

void tst_World::poseBecomesTheStartWhereTheBodyIsFree() {
    QFETCH(QPointF, obstacle);
    QFETCH(bool, taken);
    World world = stripedWorld();
    world.addObstacle(Obstacle::rectangle(obstacle, QSizeF(6, 6)));
    world.place({60, 40});
    world.turnTo(135);
    QCOMPARE(world.takePoseAsStart(), taken);
    // Moving away first makes the reset show which start is stored, the taken pose or the scene's
    // old one.
    world.place({30, 30});
    world.reset();
    const Pose expected = taken ? Pose{60, 40, 135} : Pose{20, 60, 0};
    QCOMPARE(world.scene().start, expected);
    QCOMPARE(world.pose(), expected);
}

void tst_World::placeKeepsTheBodyOnTheFloor_data() {
    QTest::addColumn<QPointF>("wanted");
    QTest::addColumn<QPointF>("placed");

    QTest::newRow("on the floor") << QPointF(50, 30) << QPointF(50, 30);
    // The centre keeps 9 cm from each edge of the 100 x 80 cm floor: x stays within 9 to 91 and y
    // within 9 to 71.
    QTest::newRow("over the right edge") << QPointF(97, 30) << QPointF(91, 30);
    QTest::newRow("off the top left corner") << QPointF(-20, -1) << QPointF(9, 9);
    QTest::newRow("far below") << QPointF(50, 500) << QPointF(50, 71);
}

void tst_World::placeKeepsTheBodyOnTheFloor() {
    QFETCH(QPointF, wanted);
    QFETCH(QPointF, placed);

    World world = stripedWorld();
    // A heading other than the start's and a path already driven show that placing keeps the first
    // and drops the second.
    world.turnTo(30);
    world.step(500, kStraight);
    world.place(wanted);
    QCOMPARE(world.pose(), Pose({placed.x(), placed.y(), 30}));
    QCOMPARE(world.path(), std::vector<QPointF>{placed});
}

void tst_World::turnToKeepsHeadingsInOneRound_data() {
    QTest::addColumn<double>("wanted");
    QTest::addColumn<double>("heading");

    QTest::newRow("within") << 135.0 << 135.0;
    QTest::newRow("negative") << -90.0 << 270.0;
    QTest::newRow("beyond a round") << 450.0 << 90.0;
    QTest::newRow("exactly a round") << 360.0 << 0.0;
}

void tst_World::turnToKeepsHeadingsInOneRound() {
    QFETCH(double, wanted);
    QFETCH(double, heading);

    World world = stripedWorld();
    world.turnTo(wanted);
    QCOMPARE(world.pose().heading, heading);
    QCOMPARE(world.pose().position(), QPointF(20, 60));
}

void tst_World::readsEachSensorWhereItLooks_data() {
    QTest::addColumn<double>("heading");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QList<bool>>("dark");

    // The black strip ends at y = 49; the sensors are 2.5 cm apart across the front.
    QTest::newRow("facing +x, the left sensor over the strip")
        << 0.0 << QPointF(30, 50.75) << QList<bool>{true, false, false};
    // At y = 50.75 the sensors look at 48.25, 50.75 and 53.25, and only the first is above 49.
    // Turning round swaps left and right, so that spot now belongs to sensor 2.
    QTest::newRow("facing -x, the right sensor over the strip")
        << 180.0 << QPointF(30, 50.75) << QList<bool>{false, false, true};
    // The sensors look 8 cm ahead, at y = 56 - 8 = 48, inside the strip although the centre is
    // outside it.
    QTest::newRow("facing up the image, all over the strip")
        << 270.0 << QPointF(30, 56) << QList<bool>{true, true, true};
    QTest::newRow("facing down the image, none over the strip")
        << 90.0 << QPointF(30, 50) << QList<bool>{false, false, false};
}

void tst_World::readsEachSensorWhereItLooks() {
    QFETCH(double, heading);
    QFETCH(QPointF, position);
    QFETCH(QList<bool>, dark);

    World world = stripedWorld();
    world.place(position);
    world.turnTo(heading);
    for (int sensor = 0; sensor < 3; ++sensor) {
        const int reading = world.lightPercent(sensor);
        // Black reads about 30 percent and white about 60, give or take one.
        const int expected = dark[sensor] ? 30 : 60;
        QVERIFY2(std::abs(reading - expected) <= 1,
                 qPrintable(QStringLiteral("sensor %1 reads %2").arg(sensor).arg(reading)));
    }
}

void tst_World::refusesAnUnknownSensor() {
    World world = stripedWorld();
    // Valid sensors are 0 to 2; the two calls probe just past either end.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, world.lightPercent(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, world.lightPercent(-1));
}

void tst_World::bumperHoldsWhileTouching() {
    World world = stripedWorld();
    world.place({50, 40});
    world.addObstacle(Obstacle::rectangle({80, 40}, {10, 20}));  // near face at x = 75
    world.step(5000, kStraight);
    // The body stops 9 cm short of the face, 75 - 9 = 66; on a free floor five seconds would carry
    // it nearly 50 cm.
    QVERIFY(std::abs(world.pose().x - 66) < 1e-6);
    QVERIFY(world.bumperPressed());
    world.step(2000, kStraight);
    QVERIFY(world.bumperPressed());
    world.step(300, {kBackward, kOff, kBackward});
    QVERIFY(!world.bumperPressed());
}

void tst_World::obstaclesCanBeAddedMovedAndRemoved() {
    World world = stripedWorld();
    // The second argument is the diameter: the circle's near side is at x = 45 - 5 = 40, so the
    // vehicle stops at 40 - 9 = 31.
    const std::size_t first = world.addObstacle(Obstacle::circle({45, 60}, 10));
    const std::size_t second = world.addObstacle(Obstacle::circle({70, 20}, 6));
    QCOMPARE(first, std::size_t(0));
    QCOMPARE(second, std::size_t(1));

    world.step(4000, kStraight);
    QVERIFY2(std::abs(world.pose().x - 31) < 1e-6, qPrintable(QString::number(world.pose().x)));

    // By the same sum the vehicle now stops at 60 - 5 - 9 = 46.
    world.moveObstacle(first, {60, 60});
    world.step(4000, kStraight);
    QVERIFY2(std::abs(world.pose().x - 46) < 1e-6, qPrintable(QString::number(world.pose().x)));

    world.removeObstacle(first);
    QCOMPARE(world.scene().obstacles.size(), std::size_t(1));
    // Indices are positions in the list, so removing obstacle 0 moves the second one down into its
    // place.
    QCOMPARE(world.scene().obstacles[0].centre, QPointF(70, 20));
    world.step(2000, kStraight);
    // The other circle lies 40 cm off this line, so two seconds carry the vehicle from 46 to
    // beyond 60.
    QVERIFY(world.pose().x > 60);
}

void tst_World::refusesAnUnknownObstacle() {
    World world = stripedWorld();
    world.addObstacle(Obstacle::circle({45, 60}, 10));
    // With one obstacle, 1 is the first index past the end, and a refused call must leave the list
    // as it was.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, world.moveObstacle(1, {0, 0}));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, world.removeObstacle(1));
    QCOMPARE(world.scene().obstacles.size(), std::size_t(1));
}

void tst_World::newSceneBringsItsFloorAndStart() {
    World world = stripedWorld();
    world.step(800, kStraight);

    Scene dark = stripedScene();
    dark.floor.fill(Qt::black);
    dark.start = {40, 40, 90};
    world.setScene(dark);
    QCOMPARE(world.pose(), dark.start);
    QCOMPARE(world.path(), std::vector<QPointF>{QPointF(40, 40)});
    QVERIFY(world.lightPercent(1) <= 31);
}

QTEST_GUILESS_MAIN(tst_World)
#include "tst_world.moc"
