/*
 * Tests resolveMove(), frontTouching() and clearance() on small scenes built in place. push()
 * repeats resolveMove() in tiny steps, each starting from the last result, and the position it
 * ends at is then handed to frontTouching() with a heading. The expected numbers rest on a body
 * radius of 9 cm and on walls reaching 0.5 cm to either side of their line, so a wall drawn at
 * 60.5 stops the body's centre at 51.
 */
#include <QTest>
#include <cmath>
#include <numbers>

#include "world/Collision.h"
#include "world/Vehicle.h"

Q_DECLARE_METATYPE(vbrick::Scene)

using namespace vbrick;

namespace {

// A white floor of the given size in cm at 4 px per cm.
Scene floorOf(QSizeF sizeCm) {
    // Only the floor is set; the other fields keep their defaults. The 4 px per cm used here has
    // to match the scene's default scale, or the floor's edge would not lie where the tests expect
    // it.
    Scene scene;
    scene.floor = QImage((sizeCm * 4).toSize(), QImage::Format_RGB32);
    scene.floor.fill(Qt::white);
    return scene;
}

// Moves the body centre 0.01 cm at a time (1 ms at full speed) towards heading, as the world does.
QPointF push(const Scene& scene, QPointF from, double heading, int steps) {
    // Headings are in degrees, with 0 along +x. As y grows downwards on the floor, 45 points down
    // and to the right, and 315 up and to the right.
    const double radians = heading * std::numbers::pi / 180.0;
    const QPointF step = QPointF(std::cos(radians), std::sin(radians)) * 0.01;
    QPointF at = from;
    for (int i = 0; i < steps; ++i) at = resolveMove(scene, at, at + step);
    return at;
}

}  // namespace

class tst_Collision : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stopsHeadOn_data();
    void stopsHeadOn();
    void bumperCoversOnlyTheFront_data();
    void bumperCoversOnlyTheFront();
    void slidesAlongASlantedWall_data();
    void slidesAlongASlantedWall();
    void staysInACorner();
    void movesFreelyWhereNothingIsNear();
    void staysWhenInsideAnObstacle();
    void clearanceIsTheRoomToTheNearestSurface_data();
    void clearanceIsTheRoomToTheNearestSurface();
};

void tst_Collision::stopsHeadOn_data() {
    QTest::addColumn<Scene>("scene");

    // Each has its near face at x = 60, across the way from (30, 50) along +x.
    Scene wall = floorOf({100, 100});
    wall.walls.push_back({{60.5, 0}, {60.5, 100}});
    QTest::newRow("wall") << wall;
    Scene box = floorOf({100, 100});
    // Obstacles take their centre and full size: 70 - 20 / 2 puts the near face at 60. The
    // circle's 20 is likewise its diameter.
    box.obstacles.push_back(Obstacle::rectangle({70, 50}, {20, 20}));
    QTest::newRow("rectangle obstacle") << box;
    Scene can = floorOf({100, 100});
    can.obstacles.push_back(Obstacle::circle({70, 50}, 20));
    QTest::newRow("circle obstacle") << can;
    QTest::newRow("edge of the floor") << floorOf({60, 100});
}

void tst_Collision::stopsHeadOn() {
    QFETCH(Scene, scene);

    // 5000 steps are 50 cm, but contact comes after 21, so the remaining steps press against the
    // surface and would reveal any creeping into it.
    const QPointF stop = push(scene, {30, 50}, 0, 5000);
    QVERIFY2(std::abs(stop.x() - (60 - vehicle::kBodyRadiusCm)) < 1e-6,
             qPrintable(QString::number(stop.x())));
    QCOMPARE(stop.y(), 50.0);
    QVERIFY(frontTouching(scene, {stop.x(), stop.y(), 0}));
    // Backing off by 0.2 cm must release the bumper, which bounds how much slack the touch test
    // may allow.
    QVERIFY(!frontTouching(scene, {stop.x() - 0.2, stop.y(), 0}));
}

void tst_Collision::bumperCoversOnlyTheFront_data() {
    QTest::addColumn<double>("heading");
    QTest::addColumn<bool>("pressed");

    // The wall lies at +x of the vehicle; heading says where the vehicle faces.
    QTest::newRow("facing the wall") << 0.0 << true;
    // The rows at 55 and 65 degrees enclose the bumper's edge without fixing it exactly; 305
    // checks that headings past 180 count as the same angle on the other side.
    QTest::newRow("55 degrees off, inside the bumper") << 55.0 << true;
    QTest::newRow("-55 degrees off, inside the bumper") << 305.0 << true;
    QTest::newRow("65 degrees off, beside the bumper") << 65.0 << false;
    QTest::newRow("side on") << 90.0 << false;
    QTest::newRow("backed into it") << 180.0 << false;
}

void tst_Collision::bumperCoversOnlyTheFront() {
    QFETCH(double, heading);
    QFETCH(bool, pressed);

    Scene scene = floorOf({100, 100});
    scene.walls.push_back({{60.5, 0}, {60.5, 100}});
    QCOMPARE(frontTouching(scene, {51, 50, heading}), pressed);
}

void tst_Collision::slidesAlongASlantedWall_data() {
    QTest::addColumn<double>("heading");
    QTest::addColumn<bool>("pressed");

    QTest::newRow("45 degrees to the wall's normal presses the bumper") << 315.0 << true;
    // At 290 degrees the share along x is 30 * cos 70° = 10.3 cm, just over the 9 cm to the wall,
    // so contact is still reached. Fewer steps could leave the vehicle short of it.
    QTest::newRow("70 degrees to the wall's normal slides by") << 290.0 << false;
}

void tst_Collision::slidesAlongASlantedWall() {
    QFETCH(double, heading);
    QFETCH(bool, pressed);

    Scene scene = floorOf({100, 100});
    scene.walls.push_back({{60.5, 0}, {60.5, 100}});
    // 3000 steps cover 30 cm, more than the 9 cm to the wall along x.
    const QPointF end = push(scene, {42, 90}, heading, 3000);
    const double radians = heading * std::numbers::pi / 180.0;
    QVERIFY(std::abs(end.x() - 51) < 1e-6);
    // Sliding keeps the move's share along the wall.
    QVERIFY2(std::abs(end.y() - (90 + 30 * std::sin(radians))) < 0.01,
             qPrintable(QString::number(end.y())));
    QCOMPARE(frontTouching(scene, {end.x(), end.y(), heading}), pressed);
}

void tst_Collision::staysInACorner() {
    Scene scene = floorOf({100, 100});
    scene.walls.push_back({{60.5, 0}, {60.5, 100}});
    scene.walls.push_back({{0, 60.5}, {100, 60.5}});
    // The way to (51, 51) is about 29.7 cm and the push is 60 cm, so the vehicle is held by both
    // walls for half of it. Resolving one wall must not push it through the other.
    const QPointF end = push(scene, {30, 30}, 45, 6000);
    QVERIFY(QLineF(end, QPointF(51, 51)).length() < 1e-6);
    QVERIFY(frontTouching(scene, {end.x(), end.y(), 45}));
}

void tst_Collision::movesFreelyWhereNothingIsNear() {
    Scene scene = floorOf({100, 100});
    scene.walls.push_back({{80, 0}, {80, 100}});
    scene.obstacles.push_back(Obstacle::circle({50, 80}, 10));
    QCOMPARE(resolveMove(scene, {50, 50}, {50.5, 50.5}), QPointF(50.5, 50.5));
    QVERIFY(!frontTouching(scene, {50, 50, 0}));
}

void tst_Collision::staysWhenInsideAnObstacle() {
    Scene scene = floorOf({100, 100});
    scene.obstacles.push_back(Obstacle::rectangle({50, 50}, {30, 30}));
    // A body that already overlaps gets its old position back, not one moved out of the obstacle.
    // Its bumper counts as pressed meanwhile.
    QCOMPARE(resolveMove(scene, {50, 50}, {50.01, 50}), QPointF(50, 50));
    QVERIFY(frontTouching(scene, {50, 50, 0}));
}

void tst_Collision::clearanceIsTheRoomToTheNearestSurface_data() {
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("room");

    // A 100 x 100 cm floor, a wall with its face at x = 60, a circle of radius 5 around (30, 70).
    QTest::newRow("nearest is the wall") << QPointF(45, 30) << 6.0;
    // The centres are 20 cm apart; less the circle's 5 and the body's 9, that leaves 6.
    QTest::newRow("nearest is the circle") << QPointF(30, 50) << 6.0;
    QTest::newRow("nearest is the floor's top edge") << QPointF(30, 12) << 3.0;
    QTest::newRow("touching the wall") << QPointF(51, 30) << 0.0;
    // Here the sum is 8 - 5 - 9 = -6, but the result stops at 0: clearance does not tell how deep
    // an overlap is.
    QTest::newRow("overlapping the circle") << QPointF(30, 62) << 0.0;
}

void tst_Collision::clearanceIsTheRoomToTheNearestSurface() {
    QFETCH(QPointF, centre);
    QFETCH(double, room);

    Scene scene = floorOf({100, 100});
    scene.walls.push_back({{60.5, 0}, {60.5, 100}});
    scene.obstacles.push_back(Obstacle::circle({30, 70}, 10));
    QVERIFY2(std::abs(clearance(scene, centre) - room) < 1e-9,
             qPrintable(QString::number(clearance(scene, centre))));
}

QTEST_GUILESS_MAIN(tst_Collision)
#include "tst_collision.moc"
