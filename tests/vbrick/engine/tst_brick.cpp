/*
 * Checks the brick's engine without a window or real time: a bench feeds it calls, advances its
 * clock in single milliseconds and counts what it reports back. Sensor readings come from a fake
 * input that the tests set directly. Most tests are tables whose rows give a list of calls and the
 * state expected afterwards. They cover motors, value sources, arithmetic, refused values, the
 * display, the battery and sounds.
 */
#include <QStringList>
#include <QTest>
#include <algorithm>

#include "Calls.h"
#include "FakeSensorInput.h"
#include "engine/Brick.h"
#include "engine/BrickError.h"
#include "engine/StepCheck.h"

using namespace calls;
using vbrick::Brick;

namespace {

// A brick whose output is counted.
struct Bench {
    // The brick receives the callbacks while they are still empty, and the functions are filled in
    // afterwards. The counts therefore depend on the brick using this very object later on. The
    // functions capture this, so a bench must stay where it was created.
    explicit Bench(std::uint32_t seed = 1) : brick(input, seed, callbacks) {
        callbacks.motorsChanged = [this](const vbrick::Motors&) { ++motorChanges; };
        callbacks.soundStarted = [this](const vbrick::Sound& sound) {
            started.push_back({brick.clockMs(), sound});
        };
        callbacks.soundsCleared = [this] { ++cleared; };
    }

    // Carries out the call at once, outside any recorded task. A BrickError passes through to the
    // test.
    bool perform(const Call& call) {
        return brick.perform(vbrick::makeStep(call.op, call.motors, call.args));
    }
    void performAll(const Calls& program) {
        for (const Call& call : program) perform(call);
    }
    // One tick is one millisecond of brick time, so even long spans need no waiting.
    void tick(std::int64_t ms) {
        for (std::int64_t i = 0; i < ms; ++i) brick.tick();
    }

    // The order of these members matters: they are initialised from top to bottom, and the brick
    // is built from the input and callbacks above it.
    FakeSensorInput input;
    vbrick::BrickCallbacks callbacks;
    Brick brick;
    // Counts reports and not motors, so switching on two motors with one call adds 1.
    int motorChanges = 0;
    int cleared = 0;
    // Each sound with the brick time at which it began.
    std::vector<std::pair<std::int64_t, vbrick::Sound>> started;
};

// Gives each motor as switch, direction and power, for example "an vor 7, aus vor 3, aus rück 7".
// Direction and power are listed for stopped motors too, as the brick keeps them.
QString describe(const vbrick::Motors& motors) {
    QStringList parts;
    for (const vbrick::MotorState& motor : motors) {
        parts << QString("%1 %2 %3")
                     .arg(motor.on ? "an" : "aus", motor.forward ? "vor" : "rück")
                     .arg(motor.power);
    }
    return parts.join(", ");
}

// Has the type qint64 so that the products in the battery table match their column; Qt Test
// insists on the exact type.
constexpr qint64 kMinuteMs = 60 * 1000;

}  // namespace

class tst_Brick : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changesMotors_data();
    void changesMotors();
    void readsSources_data();
    void readsSources();
    void randomValuesRepeatWithSeed();
    void addsWithWrapAround_data();
    void addsWithWrapAround();
    void rejectsValuesReadOutOfRange_data();
    void rejectsValuesReadOutOfRange();
    void showsDisplaySelection_data();
    void showsDisplaySelection();
    void drainsBatteryWhileMotorsRun_data();
    void drainsBatteryWhileMotorsRun();
    void playsSoundsInBrickTime();
    void stopAllSwitchesOffAndSilences();
};

void tst_Brick::changesMotors_data() {
    QTest::addColumn<Calls>("program");
    QTest::addColumn<QString>("motors");
    QTest::addColumn<int>("changes");

    QTest::newRow("start state") << Calls{} << "aus vor 7, aus vor 7, aus vor 7" << 0;
    QTest::newRow("on names only the listed motors")
        << Calls{on("02")} << "an vor 7, aus vor 7, an vor 7" << 1;
    QTest::newRow("on again is no change")
        << Calls{on("02"), on("0")} << "an vor 7, aus vor 7, an vor 7" << 1;
    QTest::newRow("off one of three")
        << Calls{on("012"), off("1")} << "an vor 7, aus vor 7, an vor 7" << 2;
    // Motor 0 goes backward first, and the flip turns it forward again, while 1 and 2 go from
    // forward to backward. That makes two reports, one for each call.
    QTest::newRow("flip reverses each motor its own way")
        << Calls{backward("0"), flip("012")} << "aus vor 7, aus rück 7, aus rück 7" << 2;
    QTest::newRow("forward after backward")
        << Calls{backward("12"), forward("2")} << "aus vor 7, aus rück 7, aus vor 7" << 2;
    QTest::newRow("power of one motor")
        << Calls{power("1", 2, 3)} << "aus vor 7, aus vor 3, aus vor 7" << 1;
    // Source 0 reads variable 4, which holds 0. The assignment itself is not a motor change, so
    // only one is counted.
    QTest::newRow("power 0 from a variable")
        << Calls{assign(4, 2, 0), power("20", 0, 4)} << "aus vor 0, aus vor 7, aus vor 0" << 1;
    QTest::newRow("power already set is no change")
        << Calls{power("012", 2, 7)} << "aus vor 7, aus vor 7, aus vor 7" << 0;
}

void tst_Brick::changesMotors() {
    QFETCH(Calls, program);
    QFETCH(QString, motors);
    QFETCH(int, changes);

    Bench bench;
    bench.performAll(program);

    QCOMPARE(describe(bench.brick.motors()), motors);
    QCOMPARE(bench.motorChanges, changes);
}

void tst_Brick::readsSources_data() {
    QTest::addColumn<Calls>("setup");
    QTest::addColumn<int>("light");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("value");

    // The sensor under test is sensor 1.
    const Calls light{sensorKind(1, 3)};
    // Kind 3 is a light sensor and kind 1 a touch sensor. Scaling 1 yields the state and scaling 4
    // percent.
    const Calls lightAsState{sensorKind(1, 3), sensorScaling(1, 1)};
    const Calls touch{sensorKind(1, 1)};
    const Calls touchAsPercent{sensorKind(1, 1), sensorScaling(1, 4)};

    QTest::newRow("variable") << Calls{assign(3, 2, -7)} << 60 << false << 0 << 3 << -7;
    QTest::newRow("constant") << Calls{} << 60 << false << 2 << 45 << 45;
    QTest::newRow("negative constant") << Calls{} << 60 << false << 2 << -1 << -1;
    QTest::newRow("light sensor reads percent by default") << light << 60 << false << 9 << 1 << 60;
    QTest::newRow("light percent clamped to 100") << light << 130 << false << 9 << 1 << 100;
    // This row and the next pin the limit: 44 still counts as dark and gives 1, 45 is bright and
    // gives 0.
    QTest::newRow("light as state, 44 is dark") << lightAsState << 44 << false << 9 << 1 << 1;
    QTest::newRow("light as state, 45 is bright") << lightAsState << 45 << false << 9 << 1 << 0;
    QTest::newRow("touch pressed") << touch << 60 << true << 9 << 1 << 1;
    QTest::newRow("touch released") << touch << 60 << false << 9 << 1 << 0;
    QTest::newRow("touch on percent scale stays 0/1")
        << touchAsPercent << 60 << true << 9 << 1 << 1;
    // Source 13 gives the state even though the sensor is still set to percent, where source 9
    // would read 44.
    QTest::newRow("state of light 44 on percent scale") << light << 44 << false << 13 << 1 << 1;
    QTest::newRow("state of light 45 on percent scale") << light << 45 << false << 13 << 1 << 0;
    QTest::newRow("state of pressed touch") << touch << 60 << true << 13 << 1 << 1;
    // The input offers light 20 and a pressed touch, yet without a sensor kind neither gets
    // through.
    QTest::newRow("nothing connected reads 0") << Calls{} << 20 << true << 9 << 1 << 0;
    QTest::newRow("nothing connected has state 0") << Calls{} << 20 << true << 13 << 1 << 0;
    QTest::newRow("other sensor than the one set up") << light << 20 << false << 9 << 0 << 0;
}

void tst_Brick::readsSources() {
    QFETCH(Calls, setup);
    QFETCH(int, light);
    QFETCH(bool, pressed);
    QFETCH(int, source);
    QFETCH(int, number);
    QFETCH(int, value);

    Bench bench;
    bench.performAll(setup);
    // All three sensors get the same reading. The row that reads sensor 0 thus gives 0 because
    // that sensor was not set up, not because its input differs.
    bench.input.light.fill(light);
    bench.input.pressed.fill(pressed);

    const int read =
        bench.brick.value(static_cast<std::int16_t>(source), static_cast<std::int16_t>(number));
    QCOMPARE(read, value);
}

void tst_Brick::randomValuesRepeatWithSeed() {
    Bench first(7);
    Bench second(7);
    Bench other(8);
    std::vector<int> drawn;
    std::vector<int> again;
    std::vector<int> elsewhere;
    for (int i = 0; i < 200; ++i) {
        // Source 4 draws a random number from 0 up to, but not including, the given number. The
        // three benches draw in step, so their lists can be compared place by place.
        drawn.push_back(first.brick.value(4, 100));
        again.push_back(second.brick.value(4, 100));
        elsewhere.push_back(other.brick.value(4, 100));
    }

    QCOMPARE(again, drawn);
    QVERIFY(elsewhere != drawn);
    QCOMPARE(*std::min_element(drawn.begin(), drawn.end()) >= 0, true);
    QCOMPARE(*std::max_element(drawn.begin(), drawn.end()) <= 99, true);
    // Of the 100 possible values, 51 to 99 lie above 50, so about 98 of 200 draws are expected.
    // The wide limits leave room for chance, and the fixed seed keeps the outcome the same in each
    // run.
    const auto above = std::count_if(drawn.begin(), drawn.end(), [](int v) { return v > 50; });
    // Compared with 50, either side comes up about equally often.
    QVERIFY2(above > 60 && above < 140, qPrintable(QString::number(above)));
    // With a range of 1 only 0 is left.
    QCOMPARE(int{first.brick.value(4, 1)}, 0);
}

void tst_Brick::addsWithWrapAround_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("result");

    QTest::newRow("plain addition") << 100 << -300 << -200;
    QTest::newRow("32767 + 1 wraps to -32768") << 32767 << 1 << -32768;
    QTest::newRow("-32768 - 1 wraps to 32767") << -32768 << -1 << 32767;
    // 60000 lies beyond the 16-bit range, and 60000 - 65536 = -5536.
    QTest::newRow("30000 + 30000 wraps") << 30000 << 30000 << -5536;
}

void tst_Brick::addsWithWrapAround() {
    QFETCH(int, start);
    QFETCH(int, added);
    QFETCH(int, result);

    Bench bench;
    // The second operand is read from variable 0, not given as a constant, so the test can also
    // check that adding leaves it unchanged.
    bench.performAll({assign(31, 2, static_cast<std::int16_t>(start)),
                      assign(0, 2, static_cast<std::int16_t>(added)), add(31, 0, 0)});

    QCOMPARE(int{bench.brick.variables()[31]}, result);
    QCOMPARE(int{bench.brick.variables()[0]}, added);
}

void tst_Brick::rejectsValuesReadOutOfRange_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("message");

    // Variable 1 holds 8.
    QTest::newRow("power 8 from a variable")
        << power("01", 0, 1) << "MotorsPower: ungültige Leistung 8 (erlaubt 0 bis 7)";
    QTest::newRow("display 8 from a variable")
        << display(0, 1) << "AuxiliarySetting: ungültige Anzeige 8 (erlaubt 0 bis 4)";
    // The constant 1 would be a valid duration; the call is refused only because no task is being
    // recorded.
    QTest::newRow("pause outside a task")
        << pause(2, 1) << "PauseFor: nur in einer aufgezeichneten Aufgabe möglich";
    QTest::newRow("block outside a task")
        << repeat(2, 1) << "RepeatBlockBegin: nur in einer aufgezeichneten Aufgabe möglich";
}

void tst_Brick::rejectsValuesReadOutOfRange() {
    QFETCH(Call, call);
    QFETCH(QString, message);

    Bench bench;
    // The value 8 is valid for a variable. It becomes a fault only when a later call reads it as a
    // power or a display choice.
    bench.perform(assign(1, 2, 8));
    try {
        bench.perform(call);
        QFAIL("the call was carried out");
    } catch (const vbrick::BrickError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    // A refused call must leave nothing half done: neither of the two motors named in the power
    // row may have changed, and the display still shows the clock.
    QCOMPARE(describe(bench.brick.motors()), QString("aus vor 7, aus vor 7, aus vor 7"));
    QCOMPARE(bench.brick.display(), vbrick::Display::ClockSeconds);
}

void tst_Brick::showsDisplaySelection_data() {
    QTest::addColumn<Calls>("setup");
    QTest::addColumn<int>("value");

    // After 2.5 s of brick time, with sensor 0 reading 33 and sensor 1 reading 58, slot 3.
    const Calls lights{sensorKind(0, 3), sensorKind(1, 3)};
    QTest::newRow("clock in whole seconds at start") << Calls{} << 2;
    QTest::newRow("clock chosen again") << Calls{display(2, 4), display(2, 0)} << 2;
    QTest::newRow("sensor 0") << (Calls{display(2, 1)} + lights) << 33;
    // Choice 0 is the clock, 1 to 3 are the sensors and 4 is the slot, so the choice is one higher
    // than the number of the sensor it shows.
    QTest::newRow("sensor 1 by the setting 2, 2") << (Calls{display(2, 2)} + lights) << 58;
    // The input gives 20 for this sensor, but it has not been set up and so shows 0.
    QTest::newRow("sensor 2 not connected") << (Calls{display(2, 3)} + lights) << 0;
    QTest::newRow("selected slot") << Calls{display(2, 4)} << 3;
    QTest::newRow("selection from a variable") << Calls{assign(6, 2, 4), display(0, 6)} << 3;
}

void tst_Brick::showsDisplaySelection() {
    QFETCH(Calls, setup);
    QFETCH(int, value);

    Bench bench;
    bench.input.light = {33, 58, 20};
    bench.brick.selectSlot(3);
    bench.performAll(setup);
    // 2500 ms are two full seconds and a half, so the clock rows expect 2: the rest is cut off,
    // not rounded up.
    bench.tick(2500);
    // Takes in the current sensor readings before the displayed value is looked at.
    bench.brick.refreshReadings();

    QCOMPARE(bench.brick.displayValue(), value);
}

void tst_Brick::drainsBatteryWhileMotorsRun_data() {
    QTest::addColumn<Calls>("setup");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("bars");

    const Calls running{on("1")};
    QTest::newRow("full at start") << running << qint64{0} << 5;
    // One bar lasts 20 minutes of running, and it is lost exactly at the end of that time, not a
    // millisecond earlier. Five bars thus last 5 * 20 = 100 minutes.
    QTest::newRow("still 5 just before 20 minutes") << running << 20 * kMinuteMs - 1 << 5;
    QTest::newRow("4 after 20 minutes") << running << 20 * kMinuteMs << 4;
    QTest::newRow("two motors drain no faster") << Calls{on("02")} << 20 * kMinuteMs << 4;
    QTest::newRow("1 after 80 minutes") << running << 80 * kMinuteMs << 1;
    QTest::newRow("empty after 100 minutes") << running << 100 * kMinuteMs << 0;
    QTest::newRow("stays empty") << running << 120 * kMinuteMs << 0;
    // The 40 minutes would cost two bars if the motor were still running.
    QTest::newRow("motors off drain nothing") << Calls{on("0"), off("0")} << 40 * kMinuteMs << 5;
    QTest::newRow("power 0 still runs the motor")
        << Calls{power("0", 2, 0), on("0")} << 20 * kMinuteMs << 4;
}

void tst_Brick::drainsBatteryWhileMotorsRun() {
    QFETCH(Calls, setup);
    QFETCH(qint64, ms);
    QFETCH(int, bars);

    Bench bench;
    bench.performAll(setup);
    bench.tick(ms);

    QCOMPARE(bench.brick.batteryBars(), bars);
    // New batteries give all five bars back from any level, including empty.
    bench.brick.replaceBatteries();
    QCOMPARE(bench.brick.batteryBars(), 5);
}

void tst_Brick::playsSoundsInBrickTime() {
    Bench bench;

    QVERIFY(bench.perform(tone(880, 2)));
    // Accepted although the tone is still playing; the preset waits in the queue.
    QVERIFY(bench.perform(preset(1)));

    QCOMPARE(bench.started.size(), std::size_t{1});
    QCOMPARE(bench.started[0].second, vbrick::Sound::tone(880, 20));
    // The tone lasts 20 ms, so after 19 ms the preset is still waiting. The next tick starts it,
    // at brick time 20.
    bench.tick(19);
    QCOMPARE(bench.started.size(), std::size_t{1});
    bench.tick(1);
    QCOMPARE(bench.started.size(), std::size_t{2});
    QCOMPARE(bench.started[1].first, std::int64_t{20});
    QCOMPARE(bench.started[1].second.kind, vbrick::Sound::Kind::Preset);
    QCOMPARE(bench.started[1].second.preset, 1);
    bench.tick(vbrick::presetSound(1).durationMs());
    QVERIFY(bench.brick.soundQueue().empty());
}

void tst_Brick::stopAllSwitchesOffAndSilences() {
    Bench bench;
    bench.performAll({backward("2"), on("012"), tone(440, 50), tone(440, 50)});

    bench.brick.stopAll();

    // Stopping switches the motors off but keeps their direction, so motor 2 still points
    // backward.
    QCOMPARE(describe(bench.brick.motors()), QString("aus vor 7, aus vor 7, aus rück 7"));
    QVERIFY(bench.brick.soundQueue().empty());
    QCOMPARE(bench.cleared, 1);
    // The first tone would have ended after 50 * 10 = 500 ms and the second begun then. Ticking
    // for 1000 ms shows that the second was really dropped from the queue.
    bench.tick(1000);
    QCOMPARE(bench.started.size(), std::size_t{1});
}

// The engine needs no widgets, so the test runs without a graphical application.
QTEST_GUILESS_MAIN(tst_Brick)
#include "tst_brick.moc"
