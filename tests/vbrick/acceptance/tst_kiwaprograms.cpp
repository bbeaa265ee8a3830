// Kiwa's eight ready-made programs as a pupil runs them from a fresh start: "Verbindung?", a click
// on the program's label downloads it into the virtual brick, whose window then puts the vehicle
// into the program's built-in scene, and START runs it there. Each must do what its label
// promises, and STOP and NOT-Aus must stop each of them at once.
#include <QLineF>
#include <QtTest>
#include <cmath>
#include <optional>

#include "BrickForm.h"
#include "FloorGeometry.h"
#include "ProgramFiles.h"
#include "world/BuiltInScenes.h"

using vbrick::BuiltInScene;
using vbrick::Pose;

namespace {

// Drives the real form and judges the outcome by the simulated world. The table ties a caption to
// its label, scene and call file; START_PROGRAM uses it to load the program, compare the stored
// steps and start it. The tests then advance brick time in 10 ms steps, gather poses or measure
// them against the floor image, and mostly close with VERIFY_STANDS. Both macros must be used
// directly in a test function, because the QtTest checks inside them return from the function that
// contains them.
struct Program {
    const char* caption;
    TLabel* TForm1::*label;
    BuiltInScene scene;
    const char* file;  // its calls, in vbrick/world/programs
};

const std::vector<Program>& programs() {
    static const std::vector<Program> all{
        {"2 x VOR", &TForm1::Label7, BuiltInScene::Arena, "twice_forward"},
        {"QUADRAT", &TForm1::Label13, BuiltInScene::Arena, "square"},
        {"BIS HINDERNIS FAHREN", &TForm1::Label14, BuiltInScene::Arena, "obstacle"},
        {"AUF BLATT FAHREN", &TForm1::Label15, BuiltInScene::WhiteSheet, "sheet"},
        {"AUF SPUR rechts herum", &TForm1::Label11, BuiltInScene::DarkTrack, "track_right"},
        {"AUF SPUR egal wie rum", &TForm1::Label18, BuiltInScene::DarkTrack, "track_either_way"},
        {"AUF SPUR 2 Lichtsensoren", &TForm1::Label16, BuiltInScene::TwoSensorLine,
         "two_sensor_track"},
        {"GRÜNE BALKEN", &TForm1::Label20, BuiltInScene::GreenBars, "green_bar"},
    };
    return all;
}

// The returned reference points into the static table and stays valid for the whole run. An
// unknown caption throws, so a misspelt one cannot pass unnoticed.
const Program& program(const QString& caption) {
    for (const Program& p : programs()) {
        if (caption == QString::fromUtf8(p.caption)) return p;
    }
    throw std::invalid_argument("no program " + caption.toStdString());
}

const std::vector<std::uint32_t> kSeeds{1, 2, 3};

struct Sample {
    std::int64_t ms;
    Pose pose;
};

double distance(const Pose& a, const Pose& b) {
    return QLineF(a.position(), b.position()).length();
}

// The signed change from heading a to heading b, in (-180, 180].
double turn(double a, double b) {
    // fmod keeps the sign of the difference, so the result may still lie a half turn or more out
    // on either side. From 350 to 10 the difference is -340, and adding 360 gives 20; from 10 to
    // 350 it is 340, which becomes -20.
    double degrees = std::fmod(b - a, 360.0);
    if (degrees > 180.0) degrees -= 360.0;
    if (degrees <= -180.0) degrees += 360.0;
    return degrees;
}

// Stretches of a trace in which the vehicle keeps changing, by the measure given, more than
// threshold from one sample to the next: [first sample before, last sample of the stretch].
template <class Change>
std::vector<std::pair<std::size_t, std::size_t>> stretches(const std::vector<Sample>& trace,
                                                           double threshold, Change change) {
    // With changes of 0, 1, 1 and 0 between five samples and a threshold of 0.5, the result is the
    // single stretch {1, 3}: sample 1 is the last one at rest and sample 3 the last one reached by
    // moving. A trace of fewer than two samples gives no stretches.
    std::vector<std::pair<std::size_t, std::size_t>> found;
    bool inside = false;
    for (std::size_t i = 1; i < trace.size(); ++i) {
        const bool moving = change(trace[i - 1].pose, trace[i].pose) > threshold;
        if (moving && !inside) found.push_back({i - 1, i});
        // The end moves along with each further moving sample, so a stretch that is still going on
        // when the trace ends is closed as well.
        if (moving) found.back().second = i;
        inside = moving;
    }
    return found;
}

bool motorsOff(const vbrick::BrickEngine& engine) {
    for (const auto& motor : engine.brick().motors()) {
        if (motor.on) return false;
    }
    return true;
}

// The task the brick stored holds the steps of the program's call file, in order.
QString storedDiffers(const vbrick::BrickEngine& engine, const char* file) {
    // The program is looked up as task 0 of whichever slot the brick has selected, so this has to
    // run after the download. An empty result means that the steps agree.
    const vbrick::Task& task = engine.storedTask(engine.brick().selectedSlot(), 0);
    const auto calls = programCalls(QString::fromLatin1(file));
    // Unequal lengths are reported first, which also keeps calls[i] within range in the loop
    // below.
    if (task.size() != calls.size()) {
        return QStringLiteral("%1 steps stored, %2 in %3")
            .arg(task.size())
            .arg(calls.size())
            .arg(file);
    }
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::vector<Variant> stored;
        // The motor list goes in front of the numeric arguments, so that the stored step is
        // written in the same argument order as the call from the file.
        if (spirit::takesMotorList(task[i].op)) {
            stored.emplace_back(QString::fromStdString(task[i].motors.text()));
        }
        for (const std::int16_t arg : task[i].args) stored.emplace_back(arg);
        const std::string_view op = spirit::operationName(task[i].op);
        // A string_view need not end in a null character, so the length is passed along with the
        // pointer.
        const QString name = QString::fromUtf8(op.data(), static_cast<qsizetype>(op.size()));
        const QString expected = spirit::callText(calls[i].name, calls[i].args);
        if (spirit::callText(name, stored) != expected) {
            return QStringLiteral("step %1 is %2, not %3")
                .arg(i + 1)
                .arg(spirit::callText(name, stored), expected);
        }
    }
    return {};
}

QString boxTexts(const BrickForm& brick) {
    QStringList texts;
    for (const auto& box : brick.boxes()) texts << box.text;
    return texts.join(QStringLiteral(" | "));
}

// The program is downloaded and started, without an error box.
#define START_PROGRAM(brick, caption)                                                             \
    do {                                                                                          \
        (brick).load((brick).form().*program(caption).label);                                     \
        QCOMPARE((brick).world().scene().name, vbrick::builtInSceneName(program(caption).scene)); \
        const QString differs = storedDiffers((brick).engine(), program(caption).file);           \
        QVERIFY2(differs.isEmpty(), qPrintable(differs));                                         \
        (brick).start();                                                                          \
        QVERIFY2((brick).boxes().empty(), qPrintable(boxTexts(brick)));                           \
        QVERIFY2((brick).engine().runningProgram().has_value(), "START ran no program");          \
    } while (false)

// After the run the program has ended, its motors are off and the vehicle, once its wheels have
// coasted down, stands: it moves less than 0.1 mm and turns less than 0.1 degrees in a second.
#define VERIFY_STANDS(brick)                                                            \
    do {                                                                                \
        QVERIFY2(!(brick).engine().runningProgram(), "the program still runs");         \
        QVERIFY2(motorsOff((brick).engine()), "a motor still runs");                    \
        (brick).run(500);                                                               \
        const Pose settled = (brick).world().pose();                                    \
        (brick).run(1000);                                                              \
        QVERIFY(distance(settled, (brick).world().pose()) < 0.01);                      \
        QVERIFY(std::abs(turn(settled.heading, (brick).world().pose().heading)) < 0.1); \
    } while (false)

}  // namespace

// QtTest runs each test once per row of its _data function, so a failure names the seed or program
// concerned. Each row makes its own BrickForm, so no brick state carries over between rows.
class tst_KiwaPrograms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twiceForward_data() { seeds(); }
    void twiceForward();
    void square_data() { seeds(); }
    void square();
    void obstacles_data() { seeds(); }
    void obstacles();
    void staysOnTheSheet_data() { seeds(); }
    void staysOnTheSheet();
    void followsTheTrack_data();
    void followsTheTrack();
    void stopsAfterTheFourthGreenBar_data() { seeds(); }
    void stopsAfterTheFourthGreenBar();
    void stopsAtOnce_data();
    void stopsAtOnce();

private:
    static void seeds();
};

// Shared by the tests that vary only in the seed; it adds the column they fetch and one row per
// entry of kSeeds.
void tst_KiwaPrograms::seeds() {
    QTest::addColumn<std::uint32_t>("seed");
    for (const std::uint32_t seed : kSeeds) QTest::addRow("seed %u", seed) << seed;
}

void tst_KiwaPrograms::twiceForward() {
    QFETCH(std::uint32_t, seed);
    BrickForm brick(seed);
    START_PROGRAM(brick, "2 x VOR");
    // The trace starts with the pose at rest, so that the first movement has a sample before it to
    // be measured from.
    std::vector<Sample> trace{{0, brick.world().pose()}};
    brick.run(4000, [&] { trace.push_back({brick.simulation().nowMs(), brick.world().pose()}); });

    // More than 0.001 cm in a 10 ms step, or 0.1 cm per second, counts as moving. The two drives
    // come out as separate stretches only if the vehicle really comes to rest between them.
    const auto spurts = stretches(trace, 0.001, distance);
    QCOMPARE(spurts.size(), std::size_t{2});
    const double first = distance(trace[spurts[0].first].pose, trace[spurts[0].second].pose);
    const double second = distance(trace[spurts[1].first].pose, trace[spurts[1].second].pose);
    QVERIFY2(first > 3.0, qPrintable(QStringLiteral("first spurt %1 cm").arg(first)));
    // The comparison alone would accept two equally tiny twitches, which is why the first spurt
    // must also exceed 3 cm.
    QVERIFY2(std::abs(first - second) < 0.2,
             qPrintable(QStringLiteral("spurts of %1 and %2 cm").arg(first).arg(second)));
    QVERIFY(std::abs(turn(trace.front().pose.heading, trace.back().pose.heading)) < 0.5);
    VERIFY_STANDS(brick);
}

void tst_KiwaPrograms::square() {
    QFETCH(std::uint32_t, seed);
    BrickForm brick(seed);
    const Pose start = brick.world().pose();
    START_PROGRAM(brick, "QUADRAT");
    std::vector<Sample> trace{{0, start}};
    brick.run(16000, [&] { trace.push_back({brick.simulation().nowMs(), brick.world().pose()}); });

    // A heading change above 0.05 degrees per 10 ms step, or 5 degrees per second, counts as
    // turning, so slight drift on the straights is ignored. The absolute value lets turns to
    // either side be found; the direction is checked afterwards.
    const auto turns = stretches(trace, 0.05, [](const Pose& a, const Pose& b) {
        return std::abs(turn(a.heading, b.heading));
    });
    QCOMPARE(turns.size(), std::size_t{4});
    for (const auto& [from, to] : turns) {
        // The sign matters here: a right turn is positive, so a left turn of 90 degrees gives -90
        // and fails.
        const double degrees = turn(trace[from].pose.heading, trace[to].pose.heading);
        QVERIFY2(degrees > 80.0 && degrees < 100.0,
                 qPrintable(QStringLiteral("a turn of %1 degrees, not a right angle to the right")
                                .arg(degrees)));
    }
    const Pose end = brick.world().pose();
    // Four right angles alone would not show that the sides match; ending within 3 cm of the start
    // and facing nearly the same way does.
    QVERIFY2(distance(start, end) <= 3.0,
             qPrintable(QStringLiteral("ends %1 cm from its start").arg(distance(start, end))));
    QVERIFY2(std::abs(turn(start.heading, end.heading)) <= 5.0,
             qPrintable(QStringLiteral("ends facing %1 degrees").arg(end.heading)));
    VERIFY_STANDS(brick);
}

void tst_KiwaPrograms::obstacles() {
    QFETCH(std::uint32_t, seed);
    BrickForm brick(seed);
    std::vector<std::int64_t> bumps;
    bool pressed = false;
    vbrick::BrickCallbacks bumper;
    // Only the change from released to pressed counts as a bump. A bumper that stays pressed for
    // many ticks adds one entry, and it must be released before another can be added.
    bumper.tick = [&](std::int64_t nowMs) {
        if (brick.world().bumperPressed() && !pressed) bumps.push_back(nowMs);
        pressed = brick.world().bumperPressed();
    };
    // The listener is added before the program starts, so that the first bump cannot be missed.
    brick.brick().addListener(bumper);
    START_PROGRAM(brick, "BIS HINDERNIS FAHREN");
    std::vector<Sample> trace{{0, brick.world().pose()}};
    const int limitMs = 5 * 60 * 1000;
    // The loop ends with the program or after five minutes of brick time, so a program that never
    // finishes fails the check below instead of hanging the test.
    while (brick.engine().runningProgram() && brick.simulation().nowMs() < limitMs) {
        brick.run(10);
        trace.push_back({brick.simulation().nowMs(), brick.world().pose()});
    }
    QStringList bumpTimes;
    for (const std::int64_t bump : bumps) bumpTimes << QString::number(bump);
    QVERIFY2(!brick.engine().runningProgram(),
             qPrintable(QStringLiteral("still running after 5 minutes; bumps at %1 ms")
                            .arg(bumpTimes.join(QStringLiteral(", ")))));
    QVERIFY2(
        bumps.size() == 5,
        qPrintable(QStringLiteral("bumps at %1 ms").arg(bumpTimes.join(QStringLiteral(", ")))));
    const auto at = [&](std::int64_t ms) {
        // Samples lie 10 ms apart from time 0, so the index is the time divided by 10: a bump at
        // 1234 ms reads sample 123, taken at 1230 ms. A time past the end reads the last sample,
        // which covers a bump shortly before the program ends. Changing the step of the run above
        // would break this lookup.
        return trace.at(static_cast<std::size_t>(std::min<std::int64_t>(ms / 10, trace.size() - 1)))
            .pose;
    };
    for (const std::int64_t bump : bumps) {
        const Pose hit = at(bump);
        const Pose backed = at(bump + 1000);
        // This is the unit vector in the direction the vehicle faced at the bump. Its dot product
        // with the movement is negative when the vehicle backs off: facing 0 degrees and moving by
        // (-4, 1) gives -4, which passes the limit of -3. Sideways movement does not count.
        const QPointF ahead(std::cos(qDegreesToRadians(hit.heading)),
                            std::sin(qDegreesToRadians(hit.heading)));
        const QPointF moved = backed.position() - hit.position();
        QVERIFY2(QPointF::dotProduct(moved, ahead) < -3.0,
                 qPrintable(QStringLiteral("after the bump at %1 ms it backed off only %2 cm")
                                .arg(bump)
                                .arg(-QPointF::dotProduct(moved, ahead))));
        // The turn is read 1600 ms after the bump, later than the backing off. Either direction is
        // accepted, as only the size is checked.
        const double turned = turn(hit.heading, at(bump + 1600).heading);
        QVERIFY2(std::abs(turned) > 20.0,
                 qPrintable(QStringLiteral("after the bump at %1 ms it turned only %2 degrees")
                                .arg(bump)
                                .arg(turned)));
    }
    VERIFY_STANDS(brick);
}

void tst_KiwaPrograms::staysOnTheSheet() {
    QFETCH(std::uint32_t, seed);
    BrickForm brick(seed);
    START_PROGRAM(brick, "AUF BLATT FAHREN");
    // The floor is read after START_PROGRAM, because the brick begins in the arena and loading is
    // what brings in the sheet. The same order holds in the other tests that use FloorGeometry.
    const FloorGeometry floor(brick.world().scene());
    double travelled = 0.0;
    Pose last = brick.world().pose();
    std::optional<Sample> off;
    brick.run(5 * 60 * 1000, [&] {
        const Pose now = brick.world().pose();
        // Adding up the steps measures the path driven rather than the distance from the start, so
        // a vehicle that keeps crossing the sheet collects distance while one that stands still
        // does not.
        travelled += distance(last, now);
        last = now;
        // Only the first departure is kept, so the message tells where the vehicle first left the
        // sheet. Ground that is not white and ground outside the image both count as having left.
        if (!off && !floor.white(now.position())) off = Sample{brick.simulation().nowMs(), now};
    });
    QVERIFY2(!off, qPrintable(QStringLiteral("left the sheet at %1 ms at (%2, %3)")
                                  .arg(off ? off->ms : 0)
                                  .arg(off ? off->pose.x : 0.0)
                                  .arg(off ? off->pose.y : 0.0)));
    QVERIFY2(travelled > 300.0, qPrintable(QStringLiteral("drove only %1 cm").arg(travelled)));
    // This program has no end of its own, so it must still be running when the five minutes are
    // over.
    QVERIFY2(brick.engine().runningProgram().has_value(), "the program ended by itself");
}

// Three programs with three seeds each give nine rows, and each program brings its own allowed
// distance from the track.
void tst_KiwaPrograms::followsTheTrack_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("maxOffTrackCm");
    QTest::addColumn<std::uint32_t>("seed");
    // One sensor swings off the edge of the band and back; two sensors straddle the line.
    const std::vector<std::pair<const char*, double>> followers{
        {"AUF SPUR rechts herum", 4.0},
        {"AUF SPUR egal wie rum", 4.0},
        {"AUF SPUR 2 Lichtsensoren", 3.0},
    };
    for (const auto& [caption, maxOff] : followers) {
        for (const std::uint32_t seed : kSeeds) {
            QTest::addRow("%s, seed %u", caption, seed)
                << QString::fromUtf8(caption) << maxOff << seed;
        }
    }
}

void tst_KiwaPrograms::followsTheTrack() {
    QFETCH(QString, caption);
    QFETCH(double, maxOffTrackCm);
    QFETCH(std::uint32_t, seed);
    BrickForm brick(seed);
    START_PROGRAM(brick, caption);
    const FloorGeometry floor(brick.world().scene());
    Winding laps(floor.darkCentre());
    double offTrack = 0.0;
    std::int64_t offTrackAt = 0;
    const int limitMs = 4 * 60 * 1000;
    // The absolute value lets the loop end after two laps in either direction. The first point
    // added only sets the starting angle, so the sum begins with the second.
    while (std::abs(laps.degrees()) < 720.0 && brick.simulation().nowMs() < limitMs) {
        brick.run(10);
        // The track is judged at sensor position 1, the centre sensor, not at the middle of the
        // vehicle.
        const QPointF centre = vbrick::sensorPosition(brick.world().pose(), 1);
        laps.add(centre);
        // Anything farther off than 10 cm reads as 10, which is still above the limits of 3 and 4
        // cm, so the cap cannot hide a failure.
        const double off = floor.distanceToDark(centre, 10.0);
        if (off > offTrack) {
            offTrack = off;
            offTrackAt = brick.simulation().nowMs();
        }
    }
    // The check is signed although the loop is not: two laps counter-clockwise reach -720, end the
    // loop and fail here. Running out of time fails here too.
    QVERIFY2(laps.degrees() >= 720.0,
             qPrintable(QStringLiteral("after %1 ms only %2 degrees round the track, at most %3 cm "
                                       "off it (at %4 ms)")
                            .arg(brick.simulation().nowMs())
                            .arg(laps.degrees())
                            .arg(offTrack)
                            .arg(offTrackAt)));
    QVERIFY2(offTrack <= maxOffTrackCm,
             qPrintable(QStringLiteral("the centre sensor was %1 cm off the track at %2 ms")
                            .arg(offTrack)
                            .arg(offTrackAt)));
    QVERIFY(brick.engine().runningProgram().has_value());
}

void tst_KiwaPrograms::stopsAfterTheFourthGreenBar() {
    QFETCH(std::uint32_t, seed);
    BrickForm brick(seed);
    START_PROGRAM(brick, "GRÜNE BALKEN");
    const FloorGeometry floor(brick.world().scene());
    // The bars are measured along the line on which the left sensor starts, which suits a vehicle
    // that crosses them driving straight along x.
    const auto bars = floor.greenSpansAlong(vbrick::sensorPosition(brick.world().pose(), 0).y());
    QCOMPARE(bars.size(), std::size_t{5});
    while (brick.engine().runningProgram() && brick.simulation().nowMs() < 60000) brick.run(10);
    QVERIFY2(!brick.engine().runningProgram(), "still running after a minute");
    // The extra second lets the wheels coast down, so the position checked is where the vehicle
    // comes to rest.
    brick.run(1000);
    const Pose pose = brick.world().pose();
    const double leftSensor = vbrick::sensorPosition(pose, 0).x();
    // Adding the body radius to x gives the front only while the vehicle faces towards growing x,
    // the direction in which the bars are listed.
    const double front = pose.x + vbrick::vehicle::kBodyRadiusCm;
    // Indexes count from 0, so bars[3] is the fourth bar and bars[4] the fifth. The vehicle must
    // stand with its left sensor past the one and its front short of the other.
    QVERIFY2(leftSensor > bars[3].second,
             qPrintable(QStringLiteral("the left sensor stands at %1 cm, the fourth bar ends at %2")
                            .arg(leftSensor)
                            .arg(bars[3].second)));
    QVERIFY2(front < bars[4].first,
             qPrintable(QStringLiteral("the front stands at %1 cm, the fifth bar begins at %2")
                            .arg(front)
                            .arg(bars[4].first)));
    // The brick's variable 1 must agree with the position: four bars passed, and the value 4.
    QCOMPARE(brick.engine().brick().variables()[1], std::int16_t{4});
    VERIFY_STANDS(brick);
}

// Eight programs and two ways of stopping give sixteen rows; the seed stays at 1 throughout.
void tst_KiwaPrograms::stopsAtOnce_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("stopper");
    for (const Program& p : programs()) {
        for (const char* stopper : {"STOP", "NOT-Aus"}) {
            QTest::addRow("%s stopped by %s", p.caption, stopper)
                << QString::fromUtf8(p.caption) << QString::fromLatin1(stopper);
        }
    }
}

void tst_KiwaPrograms::stopsAtOnce() {
    QFETCH(QString, caption);
    QFETCH(QString, stopper);
    BrickForm brick(1);
    START_PROGRAM(brick, caption);
    // 1.2 s in, every program drives: "2 x VOR" is in its second spurt.
    brick.run(1200);
    // Without this check the test would also pass for a program that had not yet switched on a
    // motor or was pausing, where there is nothing to stop.
    QVERIFY2(!motorsOff(brick.engine()), "nothing runs that could be stopped");
    brick.click(stopper == QStringLiteral("STOP") ? brick.form().Label17 : brick.form().Label9);
    QVERIFY2(brick.boxes().empty(), qPrintable(boxTexts(brick)));
    // No brick time is run between the click and these two checks, so the program and its motors
    // must be stopped by the click itself and not by a later step.
    QVERIFY(!brick.engine().runningProgram());
    QVERIFY(motorsOff(brick.engine()));
    const Pose stopped = brick.world().pose();
    // The wheels coast to a stop within a few millimetres.
    brick.run(1000);
    // The motors are off at once but the wheels are not, so up to 1 cm and 5 degrees are allowed
    // during the first second. VERIFY_STANDS then applies its much tighter limits.
    QVERIFY2(
        distance(stopped, brick.world().pose()) < 1.0,
        qPrintable(QStringLiteral("coasted %1 cm").arg(distance(stopped, brick.world().pose()))));
    QVERIFY(std::abs(turn(stopped.heading, brick.world().pose().heading)) < 5.0);
    VERIFY_STANDS(brick);
}

// The test class is defined in this source file, so the moc output that completes its Q_OBJECT is
// included after it.
KIWA_TEST_MAIN(tst_KiwaPrograms)
#include "tst_kiwaprograms.moc"
