#include <QTest>

#include "world/BuiltInScenes.h"
#include "world/Collision.h"
#include "world/LightMap.h"
#include "world/World.h"

using namespace vbrick;

Q_DECLARE_METATYPE(vbrick::BuiltInScene)

namespace {

enum class Drive { Off, Forward, Backward };

// Runs a program the way the brick does: every operation and every test of a condition takes
// 1 ms of brick time, and a pause of n lasts n * 10 ms. Gives up after a time limit, so that a
// vehicle that is lost cannot hang the test.
class Brick {
public:
    Brick(World& world, int limitMs) : world_(world), limitMs_(limitMs) {}

    bool running() const { return elapsedMs_ < limitMs_; }

    void drive(Drive left, Drive right) {
        set(motors_[0], left);
        set(motors_[2], right);
        wait(1);
    }
    void wait(int ms) {
        world_.step(ms, motors_);
        elapsedMs_ += ms;
    }
    // Reads a sensor into a variable and then tests it.
    int read(int sensor) {
        wait(1);
        const int reading = world_.lightPercent(sensor);
        wait(1);
        return reading;
    }
    bool pressed() {
        wait(1);
        const bool pressed = world_.bumperPressed();
        wait(1);
        return pressed;
    }

private:
    static void set(MotorState& motor, Drive drive) {
        motor.on = drive != Drive::Off;
        motor.forward = drive != Drive::Backward;
    }

    World& world_;
    Motors motors_{};
    int limitMs_;
    int elapsedMs_ = 0;
};

constexpr Drive F = Drive::Forward;
constexpr Drive B = Drive::Backward;

// Laps driven round the floor's middle, positive clockwise on screen, from the path's points.
double lapsRound(const World& world) {
    const QPointF middle = QRectF(QPointF(), world.scene().sizeCm()).center();
    double degrees = 0.0;
    const std::vector<QPointF>& path = world.path();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QLineF before(middle, path[i - 1]);
        const QLineF after(middle, path[i]);
        // QLineF angles grow anticlockwise on screen.
        degrees +=
            before.angleTo(after) > 180.0 ? 360.0 - before.angleTo(after) : -before.angleTo(after);
    }
    return degrees / 360.0;
}

}  // namespace

class tst_BuiltInScenes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loads_data();
    void loads();
    void timedProgramsInTheArena_data();
    void timedProgramsInTheArena();
    void obstacleProgramInTheArena();
    void sheetProgramStaysOnTheSheet();
    void trackProgramsDriveClockwise_data();
    void trackProgramsDriveClockwise();
    void twoSensorFollowerKeepsTheLine();
    void barCounterStopsAfterTheFourthBar();
};

void tst_BuiltInScenes::loads_data() {
    QTest::addColumn<BuiltInScene>("which");
    QTest::addColumn<QString>("name");

    QTest::newRow("arena") << BuiltInScene::Arena << "Arena mit Hindernissen";
    QTest::newRow("white sheet") << BuiltInScene::WhiteSheet << "Weißes Blatt";
    QTest::newRow("dark track") << BuiltInScene::DarkTrack << "Dunkle Rundstrecke";
    QTest::newRow("line for two sensors")
        << BuiltInScene::TwoSensorLine << "Linie für zwei Sensoren";
    QTest::newRow("green bars") << BuiltInScene::GreenBars << "Grüne Balken";
}

void tst_BuiltInScenes::loads() {
    QFETCH(BuiltInScene, which);
    QFETCH(QString, name);

    const Scene scene = loadBuiltInScene(which);
    QCOMPARE(scene.name, name);
    QCOMPARE(scene.pixelsPerCm, 4.0);
    QVERIFY(!scene.floor.isNull());
    // The vehicle starts with room to move, touching nothing.
    QVERIFY(clearance(scene, scene.start.position()) > 5.0);
}

void tst_BuiltInScenes::timedProgramsInTheArena_data() {
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("driveMs");
    QTest::addColumn<int>("turnMs");
    QTest::addColumn<int>("standMs");
    QTest::addColumn<QPointF>("offset");

    QTest::newRow("2 x VOR: two spurts of 0.5 s") << 2 << 500 << 0 << 500 << QPointF(10, 0);
    QTest::newRow("QUADRAT: back where it began") << 4 << 2000 << 1100 << 0 << QPointF(0, 0);
}

void tst_BuiltInScenes::timedProgramsInTheArena() {
    QFETCH(int, passes);
    QFETCH(int, driveMs);
    QFETCH(int, turnMs);
    QFETCH(int, standMs);
    QFETCH(QPointF, offset);

    World world(loadBuiltInScene(BuiltInScene::Arena), std::mt19937(1));
    Brick brick(world, 60000);
    for (int pass = 0; pass < passes; ++pass) {
        brick.drive(F, F);
        brick.wait(driveMs);
        QVERIFY(!world.bumperPressed());
        if (turnMs > 0) {
            brick.drive(F, B);
            brick.wait(turnMs);
        }
        if (standMs > 0) {
            brick.drive(Drive::Off, Drive::Off);
            brick.wait(standMs);
        }
    }
    const QPointF expected = world.scene().start.position() + offset;
    QVERIFY2(QLineF(world.pose().position(), expected).length() < 0.5,
             qPrintable(QStringLiteral("%1, %2").arg(world.pose().x).arg(world.pose().y)));
}

// Until the bumper is pressed, back off for 1 s, turn for 0.5 s to a random side; five times.
void tst_BuiltInScenes::obstacleProgramInTheArena() {
    World world(loadBuiltInScene(BuiltInScene::Arena), std::mt19937(1));
    std::mt19937 random(2024);
    Brick brick(world, 180000);
    brick.drive(F, F);
    int obstacles = 0;
    while (obstacles < 5 && brick.running()) {
        while (!brick.pressed() && brick.running()) brick.wait(10);
        if (!brick.running()) break;
        ++obstacles;
        brick.drive(B, B);
        brick.wait(1000);
        if (random() % 100 > 50) {
            brick.drive(F, B);
        } else {
            brick.drive(B, F);
        }
        brick.wait(500);
        brick.drive(F, F);
    }
    QVERIFY2(obstacles == 5, qPrintable(QStringLiteral("%1 obstacles in 180 s").arg(obstacles)));
}

// Straight while the centre sensor reads above 45; then back off and turn right, 0.2 s each.
void tst_BuiltInScenes::sheetProgramStaysOnTheSheet() {
    World world(loadBuiltInScene(BuiltInScene::WhiteSheet), std::mt19937(1));
    const LightMap floor(world.scene().floor, world.scene().pixelsPerCm);
    Brick brick(world, 180000);
    brick.drive(F, F);
    int edges = 0;
    while (brick.running()) {
        while (brick.read(1) > 45 && brick.running()) {
        }
        ++edges;
        brick.drive(B, B);
        brick.wait(200);
        brick.drive(F, B);
        brick.wait(200);
        brick.drive(F, F);
    }
    QVERIFY2(edges > 20, qPrintable(QStringLiteral("%1 edges met").arg(edges)));
    for (const QPointF& point : world.path()) {
        QVERIFY2(
            floor.reading(point) > 45,
            qPrintable(QStringLiteral("off the sheet at %1, %2").arg(point.x()).arg(point.y())));
    }
}

void tst_BuiltInScenes::trackProgramsDriveClockwise_data() {
    QTest::addColumn<int>("leftFirstMs");
    QTest::addColumn<double>("laps");

    // A lap takes 37 s at full speed. The second program pays for every correction on this
    // right-hand circuit with a blind left turn and the turn back, so it goes at a third of that.
    QTest::newRow("turning right only") << 0 << 4.0;
    QTest::newRow("left 0.2 s, then right") << 200 << 1.3;
}

// Straight while the centre sensor reads dark; on bright, optionally left for a while, then right
// until dark again.
void tst_BuiltInScenes::trackProgramsDriveClockwise() {
    QFETCH(int, leftFirstMs);
    QFETCH(double, laps);

    World world(loadBuiltInScene(BuiltInScene::DarkTrack), std::mt19937(1));
    Brick brick(world, 180000);
    brick.drive(F, F);
    while (brick.running()) {
        while (brick.read(1) < 45 && brick.running()) {
        }
        if (leftFirstMs > 0) {
            brick.drive(B, F);
            brick.wait(leftFirstMs);
        }
        brick.drive(F, B);
        while (brick.read(1) > 45 && brick.running()) {
        }
        brick.drive(F, F);
    }
    const double driven = lapsRound(world);
    QVERIFY2(driven > laps, qPrintable(QStringLiteral("%1 laps in 180 s").arg(driven)));
}

// Straight while both outer sensors read bright; a dark one turns the vehicle towards its side
// until it reads bright again.
void tst_BuiltInScenes::twoSensorFollowerKeepsTheLine() {
    World world(loadBuiltInScene(BuiltInScene::TwoSensorLine), std::mt19937(1));
    Brick brick(world, 180000);
    brick.drive(F, F);
    while (brick.running()) {
        int side = 0;
        while (side == 0 && brick.running()) {
            if (brick.read(0) < 45) {
                side = -1;
            } else if (brick.read(2) < 45) {
                side = 1;
            }
        }
        const int sensor = side < 0 ? 0 : 2;
        brick.drive(side < 0 ? B : F, side < 0 ? F : B);
        while (brick.read(sensor) < 45 && brick.running()) brick.wait(10);
        brick.drive(F, F);
    }
    const double laps = lapsRound(world);
    QVERIFY2(laps > 4.0, qPrintable(QStringLiteral("%1 laps in 180 s").arg(laps)));
}

// Counts a bar each time sensor 0 comes off one, and stops once it has come off the fourth.
void tst_BuiltInScenes::barCounterStopsAfterTheFourthBar() {
    World world(loadBuiltInScene(BuiltInScene::GreenBars), std::mt19937(1));
    Brick brick(world, 60000);
    brick.drive(F, F);
    int bars = 0;
    bool onBar = false;
    while (bars < 4 && brick.running()) {
        if (!onBar && brick.read(0) < 45) {
            onBar = true;
        } else if (onBar && brick.read(0) > 45) {
            onBar = false;
            ++bars;
        }
    }
    brick.drive(Drive::Off, Drive::Off);
    QCOMPARE(bars, 4);

    // Where the bars cross the left sensor's way, from the floor itself.
    const LightMap floor(world.scene().floor, world.scene().pixelsPerCm);
    const double y = sensorPosition(world.scene().start, 0).y();
    std::vector<std::pair<double, double>> crossings;
    for (double x = 0; x < world.scene().sizeCm().width(); x += 0.25) {
        const bool dark = floor.reading({x, y}) < 45;
        if (dark && (crossings.empty() || crossings.back().second < x - 0.25)) {
            crossings.push_back({x, x});
        } else if (dark) {
            crossings.back().second = x;
        }
    }
    QCOMPARE(crossings.size(), std::size_t(5));
    const double sensorX = sensorPosition(world.pose(), 0).x();
    QVERIFY2(sensorX > crossings[3].second && sensorX < crossings[4].first,
             qPrintable(QStringLiteral("stopped with sensor 0 at x = %1").arg(sensorX)));
}

QTEST_GUILESS_MAIN(tst_BuiltInScenes)
#include "tst_builtinscenes.moc"
