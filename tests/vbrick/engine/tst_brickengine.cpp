/*
 * Drives a BrickEngine on a clock that moves when a test advances it, and checks return values,
 * stored tasks, brick state and the time and order of events. Calls go to a Host, which joins the
 * engine to fake sensors and turns its callbacks into a log. While a definition is open, act()
 * records steps; outside one it changes the brick at once. The usual order is to select a slot,
 * begin, record and end a task, then run it and advance the clock. Tests with a _data partner run
 * once for each row of that table.
 */
#include <QStringList>
#include <QTest>
#include <functional>
#include <optional>

#include "FakeSensorInput.h"
#include "ProgramFiles.h"
#include "engine/BrickEngine.h"
#include "engine/BrickError.h"
#include "world/ProgramScenes.h"

using vbrick::BrickEngine;
using vbrick::BrickError;
using vbrick::Op;

namespace {

using Action = std::function<bool(BrickEngine&)>;

// An engine whose task events and downloads are logged as "<ms> <event> <slot> <task>".
struct Host {
    // Declared before the engine because members are initialised in declaration order and the
    // engine is constructed from it. Tests may change it later, as the green bar test does with
    // the light value, and the engine reads the new value.
    FakeSensorInput input;
    BrickEngine engine{input, 42};
    QStringList log;
    int cleared = 0;

    // The callbacks capture this, so a Host has to stay at the address where it was built; a
    // copied or moved one would leave them writing into the old object.
    Host() {
        vbrick::BrickCallbacks callbacks;
        callbacks.taskEvent = [this](const vbrick::TaskEvent& event) {
            // Indexed by the numeric value of the event kind, so the order has to match
            // TaskEvent::Kind, and a new kind needs a name here or the lookup reads past the
            // array.
            static const char* const names[] = {"run", "halt", "end", "fail"};
            log << QString("%1 %2 %3 %4")
                       .arg(engine.brick().clockMs())
                       .arg(names[static_cast<int>(event.kind)])
                       .arg(event.slot)
                       .arg(event.task);
        };
        callbacks.downloadDone = [this](int error, int slot) {
            log << QString("%1 download %2 %3").arg(engine.brick().clockMs()).arg(error).arg(slot);
        };
        // Kept as a count rather than a log line, so tests that compare the whole log are not
        // affected by cleared sounds.
        callbacks.soundsCleared = [this] { ++cleared; };
        engine.setCallbacks(callbacks);
    }

    // Records the body as task 0 of the slot, as a program download does.
    void download(std::int16_t slot, const std::function<void(BrickEngine&)>& body) {
        // Selecting the slot first halts a program that is still running, and the slot stays
        // selected afterwards, so a following taskRun(0) starts what was just recorded. If the
        // body throws, taskEnd is not reached and nothing is stored.
        engine.programSlot(slot);
        engine.taskBegin(0);
        body(engine);
        engine.taskEnd();
    }
    // A wrong index, negative ones included, throws from at() instead of reading outside the
    // motors: -1 becomes a huge std::size_t.
    const vbrick::MotorState& motor(int index) const {
        return engine.brick().motors().at(static_cast<std::size_t>(index));
    }
};

// The repeat takes its count from source 2, a constant, and a count of 0 repeats until the task is
// halted. Variable 1 grows by 1 per pass, which lets a test see whether the loop still runs. No
// step switches motors 0 and 2 off, so when they are off afterwards the engine did it.
void endlessLoop(BrickEngine& e) {
    e.act(Op::MotorsOn, "02", {});
    e.act(Op::RepeatBlockBegin, {2, 0});
    e.act(Op::VariableAdd, {1, 2, 1});
    e.act(Op::RepeatBlockEnd, {});
}

// One of Kiwa's programs from its call file, recorded call by call as the component does.
std::function<void(BrickEngine&)> program(const QString& file) {
    // The file is read when program() is called, and the calls live in the closure. stepCall
    // builds a fresh step per call, so moving its arguments out leaves the stored calls intact and
    // the body can be recorded again.
    return [calls = programCalls(file)](BrickEngine& engine) {
        for (const spirit::ScriptedCall& call : calls) {
            vbrick::StepCall step = vbrick::stepCall(call);
            engine.act(step.op, step.motors, std::move(step.args));
        }
    };
}

}  // namespace

// Needed for Action to be a column type in addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class tst_BrickEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds tests through these private slots, so a new test has to be declared here as
    // well as defined. A slot ending in _data is not run as a test; it fills the rows for the slot
    // with the same name.
    void recordsInsteadOfActing_data();
    void recordsInsteadOfActing();
    void actsAtOnceWhileRecording();
    void taskEndStoresInSelectedSlot();
    void errorKeepsWhatSlotHeld_data();
    void errorKeepsWhatSlotHeld();
    void immediateOperationRefusesArgument_data();
    void immediateOperationRefusesArgument();
    void runsHaltsAndEndsTasks();
    void programSlotHaltsRunningProgram();
    void motorsWithoutARunningProgramStayOn();
    void taskEndReplacingRunningTaskHaltsIt();
    void emergencyStopHaltsEverything();
    void switchedOffBrickDoesNotAnswer_data();
    void switchedOffBrickDoesNotAnswer();
    void switchingOffStopsEverything();
    void failingStepReportsFailure();
    void quadratDrivesSquare_data();
    void quadratDrivesSquare();
    void greenBarCounterStopsAfterFourthBar();
    void stepsFollowTheProgram_data();
    void stepsFollowTheProgram();
    void longPauseIsCutIntoSteps();
};

// One row per operation that can be recorded, with arguments that are valid, since a refused call
// would end the definition. The values differ from the initial state: VariableAssign {1, 2, 9}
// would make variable 1 hold 9 if it acted at once, while the test expects 0.
void tst_BrickEngine::recordsInsteadOfActing_data() {
    QTest::addColumn<Action>("call");

    QTest::newRow("MotorsOn") << Action(
        [](BrickEngine& e) { return e.act(Op::MotorsOn, "012", {}); });
    QTest::newRow("MotorsBackward")
        << Action([](BrickEngine& e) { return e.act(Op::MotorsBackward, "0", {}); });
    QTest::newRow("MotorsPower") << Action([](BrickEngine& e) {
        return e.act(Op::MotorsPower, "012", {2, 3});
    });
    QTest::newRow("SoundTone") << Action([](BrickEngine& e) {
        return e.act(Op::SoundTone, {880, 20});
    });
    QTest::newRow("SoundPreset") << Action(
        [](BrickEngine& e) { return e.act(Op::SoundPreset, {5}); });
    QTest::newRow("VariableAssign") << Action([](BrickEngine& e) {
        return e.act(Op::VariableAssign, {1, 2, 9});
    });
    QTest::newRow("VariableAdd") << Action([](BrickEngine& e) {
        return e.act(Op::VariableAdd, {1, 2, 9});
    });
    QTest::newRow("SensorKind") << Action([](BrickEngine& e) {
        return e.act(Op::SensorKind, {0, 3});
    });
    QTest::newRow("SensorScaling") << Action([](BrickEngine& e) {
        return e.act(Op::SensorScaling, {0, 4, 0});
    });
    QTest::newRow("AuxiliarySetting") << Action([](BrickEngine& e) {
        return e.act(Op::AuxiliarySetting, {2, 4});
    });
    QTest::newRow("PauseFor") << Action([](BrickEngine& e) {
        return e.act(Op::PauseFor, {2, 100});
    });
}

void tst_BrickEngine::recordsInsteadOfActing() {
    QFETCH(Action, call);

    Host host;
    host.engine.programSlot(2);
    host.engine.taskBegin(0);

    QVERIFY(call(host.engine));
    // Lets time pass while the definition is open, to show that recorded steps are not merely
    // delayed. It also exceeds the longest row, PauseFor {2, 100}, which would take 100 * 10 =
    // 1000 ms.
    host.engine.advance(2000);

    const vbrick::Brick& state = host.engine.brick();
    QVERIFY(state.motors() == vbrick::Motors{});
    QVERIFY(state.soundQueue().empty());
    QCOMPARE(int{state.variables()[1]}, 0);
    QCOMPARE(state.sensors()[0].kind, vbrick::SensorKind::None);
    QCOMPARE(state.display(), vbrick::Display::ClockSeconds);
    // taskEnd returns the error number, 0 for success. The size of 1 checked next proves that the
    // call ended up in the task as a single step.
    QCOMPARE(host.engine.taskEnd(), std::int16_t{0});
    QCOMPARE(host.engine.storedTask(2, 0).size(), std::size_t{1});
}

// Covers the calls that are carried out even during a definition: link, probes, battery, running,
// halting, stopping and slot selection. Motor 1 belongs to the stored task and motor 0 to the open
// definition, so the two effects can be told apart.
void tst_BrickEngine::actsAtOnceWhileRecording() {
    Host host;
    host.download(1, [](BrickEngine& e) { e.act(Op::MotorsOn, "1", {}); });
    host.engine.taskBegin(0);
    host.engine.act(Op::MotorsOn, "0", {});

    QVERIFY(host.engine.linkOpen());
    QVERIFY(host.engine.probeA() && host.engine.probeB() && host.engine.probeC());
    QCOMPARE(host.engine.batteryLevel(), std::int16_t{5});
    QVERIFY(host.engine.taskRun(0));
    host.engine.advance(1);
    QVERIFY(host.motor(1).on);
    QVERIFY(host.engine.emergencyStop());
    QVERIFY(!host.motor(1).on);
    // Changes the slot in the middle of the definition. The slot selected at taskEnd decides where
    // the task goes, so the step lands in slot 3, and the task in slot 1 keeps its motor list "1".
    QVERIFY(host.engine.programSlot(3));
    QVERIFY(host.engine.taskHalt(0));

    QVERIFY(host.engine.recording());
    QVERIFY(!host.motor(0).on);
    host.engine.taskEnd();
    QCOMPARE(host.engine.storedTask(3, 0).size(), std::size_t{1});
    QCOMPARE(host.engine.storedTask(1, 0)[0].motors.text(), std::string("1"));
}

void tst_BrickEngine::taskEndStoresInSelectedSlot() {
    Host host;
    host.engine.advance(7);
    host.download(0, [](BrickEngine& e) { e.act(Op::MotorsOn, "0", {}); });
    // The nine steps of this program are replaced as a whole by the next download into slot 4,
    // which leaves one step and not ten.
    host.download(4, program("square"));
    host.download(4, [](BrickEngine& e) { e.act(Op::MotorsOff, "2", {}); });

    QCOMPARE(host.log, QStringList({"7 download 0 0", "7 download 0 4", "7 download 0 4"}));
    QCOMPARE(host.engine.storedTask(0, 0).size(), std::size_t{1});
    QCOMPARE(host.engine.storedTask(4, 0).size(), std::size_t{1});
    QCOMPARE(host.engine.storedTask(4, 0)[0].op, Op::MotorsOff);
    QVERIFY(host.engine.storedTask(1, 0).empty());
    QVERIFY(!host.engine.recording());
    // With no definition open, the same kind of call now switches the motor directly.
    QVERIFY(host.engine.act(Op::MotorsOn, "2", {}));
    QVERIFY(host.motor(2).on);
}

// The expected texts are beginnings of messages, since some messages go on with the allowed range
// or a step number. Schritt counts from 1: the test records MotorsForward first, so the call under
// test is step 2. In the last row step 2 is the RepeatBlockBegin that was left open.
void tst_BrickEngine::errorKeepsWhatSlotHeld_data() {
    QTest::addColumn<Action>("call");
    QTest::addColumn<QString>("message");

    QTest::newRow("bad motor list")
        << Action([](BrickEngine& e) { return e.act(Op::MotorsOn, "03", {}); })
        << "MotorsOn: ungültige Motorliste \"03\"";
    QTest::newRow("block closed that is not open")
        << Action([](BrickEngine& e) { return e.act(Op::WhileBlockEnd, {}); })
        << "WhileBlockEnd: kein Block 'Solange' ist offen (Schritt 2)";
    QTest::newRow("else outside an if")
        << Action([](BrickEngine& e) { return e.act(Op::IfBlockElse, {}); })
        << "IfBlockElse: kein Block 'Wenn' ist offen (Schritt 2)";
    QTest::newRow("bad preset") << Action([](BrickEngine& e) {
        return e.act(Op::SoundPreset, {9});
    }) << "SoundPreset: ungültiger Klang 9";
    QTest::newRow("bad power") << Action([](BrickEngine& e) {
        return e.act(Op::MotorsPower, "0", {2, 12});
    }) << "MotorsPower: ungültige Leistung 12";
    QTest::newRow("bad source") << Action([](BrickEngine& e) {
        return e.act(Op::PauseFor, {3, 10});
    }) << "PauseFor: ungültige Quelle 3";
    QTest::newRow("task end with open block") << Action([](BrickEngine& e) {
        e.act(Op::RepeatBlockBegin, {2, 2});
        return e.taskEnd() == 0;
    }) << "TaskEnd: Block 'Wiederholen' ist noch offen (Schritt 2)";
}

void tst_BrickEngine::errorKeepsWhatSlotHeld() {
    QFETCH(Action, call);
    QFETCH(QString, message);

    Host host;
    host.download(2, [](BrickEngine& e) {
        e.act(Op::MotorsOn, "1", {});
        e.act(Op::MotorsOff, "1", {});
    });
    // Starts to redefine a task that already holds two steps. The error must discard this
    // definition and leave those two steps in place.
    host.engine.taskBegin(0);
    host.engine.act(Op::MotorsForward, "0", {});

    try {
        call(host.engine);
        QFAIL("the call was accepted");
    } catch (const BrickError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).startsWith(message), error.what());
    }

    QVERIFY(!host.engine.recording());
    QCOMPARE(host.engine.storedTask(2, 0).size(), std::size_t{2});
    QCOMPARE(host.engine.storedTask(2, 0)[0].op, Op::MotorsOn);
    // The single entry is the first download; a definition that was refused reports no download.
    QCOMPARE(host.log.size(), 1);
    // The error has closed the definition, so there is nothing left to end and taskEnd throws. The
    // act() that follows therefore switches the motor instead of recording.
    QVERIFY_THROWS_EXCEPTION(BrickError, host.engine.taskEnd());
    host.engine.act(Op::MotorsOn, "0", {});
    QVERIFY(host.motor(0).on);
}

// Values just outside both ends of the ranges, -1 and 5 for slots 0 to 4, -1 and 10 for tasks 0 to
// 9. A refused slot selection, run or halt leaves the open definition alone, unlike a refused
// step, which ends it.
void tst_BrickEngine::immediateOperationRefusesArgument_data() {
    QTest::addColumn<Action>("call");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("definitionGoesOn");

    QTest::newRow("slot 5") << Action([](BrickEngine& e) { return e.programSlot(5); })
                            << "ProgramSlot: ungültiger Programmplatz 5 (erlaubt 0 bis 4)" << true;
    QTest::newRow("slot -1") << Action([](BrickEngine& e) { return e.programSlot(-1); })
                             << "ProgramSlot: ungültiger Programmplatz -1 (erlaubt 0 bis 4)"
                             << true;
    QTest::newRow("run task 10") << Action([](BrickEngine& e) { return e.taskRun(10); })
                                 << "TaskRun: ungültige Aufgabe 10 (erlaubt 0 bis 9)" << true;
    QTest::newRow("halt task -1") << Action([](BrickEngine& e) { return e.taskHalt(-1); })
                                  << "TaskHalt: ungültige Aufgabe -1 (erlaubt 0 bis 9)" << true;
    // A new definition replaces the unfinished one even when its task number is refused.
    QTest::newRow("begin task -1") << Action([](BrickEngine& e) { return e.taskBegin(-1); })
                                   << "TaskBegin: ungültige Aufgabe -1 (erlaubt 0 bis 9)" << false;
    QTest::newRow("begin task 10") << Action([](BrickEngine& e) { return e.taskBegin(10); })
                                   << "TaskBegin: ungültige Aufgabe 10 (erlaubt 0 bis 9)" << false;
}

void tst_BrickEngine::immediateOperationRefusesArgument() {
    QFETCH(Action, call);
    QFETCH(QString, message);
    QFETCH(bool, definitionGoesOn);

    Host host;
    host.engine.taskBegin(0);
    host.engine.act(Op::MotorsOn, "0", {});

    try {
        call(host.engine);
        QFAIL("the call was accepted");
    } catch (const BrickError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }

    QCOMPARE(host.engine.recording(), definitionGoesOn);
    // Slot 0 is the initial selection, so a refused number has not changed it.
    QCOMPARE(host.engine.brick().selectedSlot(), 0);
    QVERIFY(!host.engine.runningProgram());
}

void tst_BrickEngine::runsHaltsAndEndsTasks() {
    Host host;
    host.engine.programSlot(3);
    // An empty slot gives false rather than an error. The download with an empty body stores a
    // task without steps, and running that gives false as well.
    QVERIFY(!host.engine.taskRun(0));
    host.download(3, [](BrickEngine&) {});
    QVERIFY(!host.engine.taskRun(0));
    host.log.clear();

    host.download(3, [](BrickEngine& e) {
        e.act(Op::MotorsOn, "0", {});
        e.act(Op::PauseFor, {2, 1});
        e.act(Op::MotorsOff, "0", {});
    });
    QVERIFY(host.engine.taskRun(0));
    host.engine.advance(5);
    QVERIFY(host.motor(0).on);
    QCOMPARE(host.engine.runningProgram()->step, 1);
    // Running a task that is already running halts it and starts again from its first step, which
    // gives the two log entries at 5 ms, halt before run.
    QVERIFY(host.engine.taskRun(0));
    host.engine.advance(20);
    QVERIFY(!host.engine.runningProgram());
    QVERIFY(host.engine.taskRun(0));
    host.engine.advance(1);
    QVERIFY(host.engine.taskHalt(0));
    // Halting a task that is not running still succeeds but logs nothing, so the log ends with one
    // halt at 26 ms.
    QVERIFY(host.engine.taskHalt(0));

    // The restarted run takes 1 + 10 + 1 ms and ends in the millisecond after.
    QCOMPARE(host.log, QStringList({"0 download 0 3", "0 run 3 0", "5 halt 3 0", "5 run 3 0",
                                    "18 end 3 0", "25 run 3 0", "26 halt 3 0"}));
    // The halt came after MotorsOn and before MotorsOff. taskHalt stops the steps and does not
    // touch the motors.
    QVERIFY(host.motor(0).on);
}

void tst_BrickEngine::programSlotHaltsRunningProgram() {
    Host host;
    host.download(0, endlessLoop);
    host.engine.taskRun(0);
    host.engine.advance(100);

    // Choosing the slot that is already selected halts the program too, so this call is not
    // without effect even though the number stays the same.
    QVERIFY(host.engine.programSlot(0));
    const int counted = host.engine.brick().variables()[1];
    host.engine.advance(100);

    QVERIFY(!host.engine.runningProgram());
    // The loop would have gone on counting during the second 100 ms; an unchanged variable shows
    // that no further step ran.
    QCOMPARE(int{host.engine.brick().variables()[1]}, counted);
    QCOMPARE(host.log.last(), QString("100 halt 0 0"));
    // The program is replaced: the vehicle does not drive on by itself.
    QVERIFY(!host.motor(0).on);
    QVERIFY(!host.motor(2).on);
}

// Only a program that was running is stopped with its motors: motors switched on by hand stay
// on when a slot is chosen, and "STOP"'s halt leaves them to its MotorsOff.
void tst_BrickEngine::motorsWithoutARunningProgramStayOn() {
    Host host;
    host.engine.act(Op::MotorsOn, "02", {});
    QVERIFY(host.engine.programSlot(1));
    QVERIFY(host.motor(0).on);
    // download() selects slot 0 while motors 0 and 2 are on by hand. No program runs at that
    // moment, so they stay on here too.
    host.download(0, endlessLoop);
    host.engine.taskRun(0);
    host.engine.advance(10);
    QVERIFY(host.engine.taskHalt(0));
    QVERIFY(host.motor(0).on);
}

void tst_BrickEngine::taskEndReplacingRunningTaskHaltsIt() {
    Host host;
    host.download(2, endlessLoop);
    host.engine.taskRun(0);
    host.engine.advance(10);

    // Beginning and recording leave the running task alone; taskEnd is what replaces it, and it
    // halts the old task before it stores the new one. The log shows this order within the same
    // millisecond, 10.
    host.engine.taskBegin(0);
    host.engine.act(Op::MotorsOff, "0", {});
    host.engine.taskEnd();

    QVERIFY(!host.engine.runningProgram());
    QCOMPARE(host.log.mid(2), QStringList({"10 halt 2 0", "10 download 0 2"}));
    // The recorded MotorsOff names motor 0 and has not been run, so motor 2 can be off only
    // because the halt stopped the motors.
    QVERIFY(!host.motor(2).on);
}

void tst_BrickEngine::emergencyStopHaltsEverything() {
    Host host;
    host.download(1, endlessLoop);
    host.engine.taskRun(0);
    // No definition is open, so both sounds go straight into the queue while the loop runs, and
    // the stop has something to clear.
    host.engine.act(Op::SoundTone, {440, 100});
    host.engine.act(Op::SoundPreset, {4});
    host.engine.advance(50);

    QVERIFY(host.engine.emergencyStop());

    QVERIFY(!host.engine.runningProgram());
    QVERIFY(!host.motor(0).on && !host.motor(2).on);
    QVERIFY(host.engine.brick().soundQueue().empty());
    QCOMPARE(host.cleared, 1);
    QCOMPARE(host.log.last(), QString("50 halt 1 0"));
    // A second stop succeeds with nothing to halt. The log keeps its three entries: download, run
    // and halt.
    QVERIFY(host.engine.emergencyStop());
    QCOMPARE(host.log.size(), 3);
}

// Two ways of not answering: link and probe calls return false, the others throw BrickError.
// Several of the throwing calls would fail on a fresh, switched-on brick as well, such as TaskEnd
// without a definition, so the test compares the whole message to make sure that the switch is the
// reason.
void tst_BrickEngine::switchedOffBrickDoesNotAnswer_data() {
    QTest::addColumn<Action>("call");
    QTest::addColumn<bool>("answersFalse");

    QTest::newRow("LinkOpen") << Action([](BrickEngine& e) { return e.linkOpen(); }) << true;
    QTest::newRow("LinkClose") << Action([](BrickEngine& e) { return e.linkClose(); }) << true;
    QTest::newRow("ProbeA") << Action([](BrickEngine& e) { return e.probeA(); }) << true;
    QTest::newRow("ProbeB") << Action([](BrickEngine& e) { return e.probeB(); }) << true;
    QTest::newRow("ProbeC") << Action([](BrickEngine& e) { return e.probeC(); }) << true;
    QTest::newRow("MotorsOff") << Action([](BrickEngine& e) {
        return e.act(Op::MotorsOff, "012", {});
    }) << false;
    QTest::newRow("EmergencyStop")
        << Action([](BrickEngine& e) { return e.emergencyStop(); }) << false;
    QTest::newRow("BatteryLevel") << Action([](BrickEngine& e) { return e.batteryLevel() == 5; })
                                  << false;
    QTest::newRow("SoundPreset") << Action([](BrickEngine& e) {
        return e.act(Op::SoundPreset, {5});
    }) << false;
    QTest::newRow("ProgramSlot") << Action([](BrickEngine& e) { return e.programSlot(1); })
                                 << false;
    QTest::newRow("TaskBegin") << Action([](BrickEngine& e) { return e.taskBegin(0); }) << false;
    QTest::newRow("TaskEnd") << Action([](BrickEngine& e) { return e.taskEnd() == 0; }) << false;
    QTest::newRow("TaskRun") << Action([](BrickEngine& e) { return e.taskRun(0); }) << false;
    QTest::newRow("TaskHalt") << Action([](BrickEngine& e) { return e.taskHalt(0); }) << false;
    QTest::newRow("IfBlockEnd") << Action([](BrickEngine& e) { return e.act(Op::IfBlockEnd, {}); })
                                << false;
}

void tst_BrickEngine::switchedOffBrickDoesNotAnswer() {
    QFETCH(Action, call);
    QFETCH(bool, answersFalse);

    Host host;
    host.engine.setSwitchedOn(false);

    if (answersFalse) {
        QCOMPARE(call(host.engine), false);
        // The same call succeeds once the brick is on again, so the false came from the switch and
        // not from the call itself.
        host.engine.setSwitchedOn(true);
        QCOMPARE(call(host.engine), true);
    } else {
        try {
            call(host.engine);
            QFAIL("the switched-off brick answered");
        } catch (const BrickError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QString("Der Baustein antwortet nicht: Er ist im Fenster „Virtueller "
                             "Baustein“ ausgeschaltet."));
        }
    }
}

void tst_BrickEngine::switchingOffStopsEverything() {
    Host host;
    host.download(1, endlessLoop);
    host.engine.taskRun(0);
    host.engine.act(Op::SoundPreset, {3});
    host.engine.advance(30);
    // Opens a definition of task 4 while task 0 runs, so that switching off has both a running
    // program and an unfinished definition to end.
    host.engine.taskBegin(4);
    host.engine.act(Op::MotorsOn, "1", {});

    host.engine.setSwitchedOn(false);
    // The clock goes on to 60 ms, but the last log entry stays the halt at 30 ms.
    host.engine.advance(30);

    QVERIFY(!host.engine.runningProgram());
    QVERIFY(!host.engine.recording());
    QVERIFY(!host.motor(0).on);
    QVERIFY(host.engine.brick().soundQueue().empty());
    QCOMPARE(host.log.last(), QString("30 halt 1 0"));

    // Switching on again finds the selected slot and the stored task 0 as they were. The
    // unfinished task 4 was dropped, not stored.
    host.engine.setSwitchedOn(true);
    QCOMPARE(host.engine.brick().selectedSlot(), 1);
    QVERIFY(host.engine.storedTask(1, 4).empty());
    QVERIFY(host.engine.taskRun(0));
}

void tst_BrickEngine::failingStepReportsFailure() {
    Host host;
    QString failure;
    vbrick::BrickCallbacks callbacks;
    callbacks.taskEvent = [&failure](const vbrick::TaskEvent& event) {
        if (event.kind == vbrick::TaskEvent::Kind::Fail) failure = QString::fromUtf8(event.message);
    };
    // Takes the place of the callbacks that Host set, so this test looks at the failure text and
    // not at host.log.
    host.engine.setCallbacks(callbacks);
    // Source 0 in the MotorsPower step below means a variable. Its number, 5, is valid when the
    // step is recorded; the value 8 is found to be above 7 only when the step runs. A constant out
    // of range is refused while recording instead.
    host.engine.act(Op::VariableAssign, {5, 2, 8});
    host.download(0, [](BrickEngine& e) {
        e.act(Op::MotorsOn, "0", {});
        e.act(Op::MotorsPower, "0", {0, 5});
        e.act(Op::MotorsOff, "0", {});
    });

    host.engine.taskRun(0);
    host.engine.advance(10);

    QCOMPARE(failure, QString("MotorsPower: ungültige Leistung 8 (erlaubt 0 bis 7) (Schritt 2)"));
    QVERIFY(!host.engine.runningProgram());
    // A failure ends the program where it stands: the MotorsOff in step 3 is not reached, and the
    // motors are left as they are.
    QVERIFY(host.motor(0).on);
}

void tst_BrickEngine::quadratDrivesSquare_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("turning");

    // Steps: forward, on, repeat at 1-3 ms; each pass drives 2000 ms, flips motor 2 (1 ms),
    // turns 1100 ms, flips it back and closes the pass (2 ms): 3103 ms, the first from 4 ms.
    QTest::newRow("before the start") << 0 << false << false;
    QTest::newRow("motors set forward, not yet on") << 1 << false << false;
    QTest::newRow("motors on") << 2 << true << false;
    QTest::newRow("last ms of the first straight") << 2003 << true << false;
    QTest::newRow("first turn begins") << 2004 << true << true;
    QTest::newRow("last ms of the first turn") << 3104 << true << true;
    QTest::newRow("first turn ends") << 3105 << true << false;
    QTest::newRow("second turn begins") << 2004 + 3103 << true << true;
    QTest::newRow("fourth turn begins") << 2004 + 3 * 3103 << true << true;
    QTest::newRow("fourth turn ends") << 3105 + 3 * 3103 << true << false;
    QTest::newRow("block closed, still on") << 3106 + 3 * 3103 << true << false;
    QTest::newRow("motors off after the block") << 3107 + 3 * 3103 << false << false;
}

void tst_BrickEngine::quadratDrivesSquare() {
    QFETCH(int, ms);
    QFETCH(bool, on);
    QFETCH(bool, turning);

    Host host;
    host.download(1, program("square"));
    // The nine steps, counted from 0: forward, on, repeat, pause, flip, pause, flip back, block
    // end, off. The times in the table depend on this layout.
    QCOMPARE(host.engine.storedTask(1, 0).size(), std::size_t{9});
    host.engine.taskRun(0);
    host.engine.advance(ms);

    for (int motor = 0; motor < 3; ++motor) QCOMPARE(host.motor(motor).on, on);
    QVERIFY(host.motor(0).forward);
    QVERIFY(host.motor(1).forward);
    // Turning means that motor 2 runs backward while motors 0 and 1 keep going forward.
    QCOMPARE(host.motor(2).forward, !turning);
}

void tst_BrickEngine::greenBarCounterStopsAfterFourthBar() {
    Host host;
    // Bars read 32 from 1000 ms for 100 ms, every 1000 ms; a grey stretch of exactly 45 before
    // the first bar changes nothing, white floor reads 60.
    vbrick::BrickCallbacks callbacks;
    int motorsOffAt = -1;
    // Sets the reading from the clock value passed in: at 400 ms it is 45, at 1050 ms 32 and at
    // 1100 ms 60 again.
    callbacks.tick = [&host](std::int64_t now) {
        const bool onBar = now >= 1000 && now % 1000 < 100;
        host.input.light[0] = onBar ? 32 : (now >= 400 && now < 600 ? 45 : 60);
    };
    callbacks.motorsChanged = [&](const vbrick::Motors& motors) {
        // Keeps the first time motor 0 is reported off; later reports do not overwrite it.
        if (!motors[0].on && motorsOffAt < 0)
            motorsOffAt = static_cast<int>(host.engine.brick().clockMs());
    };
    host.engine.setCallbacks(callbacks);
    host.download(4, program("green_bar"));

    host.engine.taskRun(0);
    // Runs past 5000 ms, where a fifth bar begins. The count of 4 below shows that the program had
    // stopped before it.
    host.engine.advance(6000);

    QVERIFY(!host.engine.runningProgram());
    QCOMPARE(int{host.engine.brick().variables()[1]}, 4);
    // The fourth bar ends at 4100 ms; the loop notices it within one pass of a few ms.
    QVERIFY2(motorsOffAt >= 4100 && motorsOffAt < 4120, qPrintable(QString::number(motorsOffAt)));
}

void tst_BrickEngine::stepsFollowTheProgram_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("step");  // -1: no program runs

    // The timings of quadratDrivesSquare: every step 1 ms but the pauses of 2000 and 1100 ms, a
    // pass of the block 3103 ms. A step shows the next one begun, in the millisecond it runs.
    QTest::newRow("the first step begins") << 1 << 1 << 0;
    QTest::newRow("forward, on, then the block") << 3 << 3 << 2;
    QTest::newRow("the drive's pause lasts until the flip") << 5 << 2004 << 4;
    QTest::newRow("the turn's pause") << 7 << 3105 << 6;
    QTest::newRow("the block's end goes back into it") << 9 << 3107 << 3;
    // Three calls lead up to the block and a pass takes five, so four passes end with call 3 + 4 *
    // 5 = 23. Call 24 begins the step after the block.
    QTest::newRow("the last step, after four passes") << 24 << 3107 + 3 * 3103 << 8;
    QTest::newRow("the next one ends the program") << 25 << 3108 + 3 * 3103 << -1;
    // Without a program a call advances 10 ms, so calls 26 and 27 add 20 ms to 3108 + 3 * 3103.
    QTest::newRow("without a program 10 ms") << 27 << 3128 + 3 * 3103 << -1;
}

void tst_BrickEngine::stepsFollowTheProgram() {
    QFETCH(int, steps);
    QFETCH(int, ms);
    QFETCH(int, step);

    Host host;
    host.download(1, program("square"));
    host.engine.taskRun(0);
    std::int64_t stepped = 0;
    // The sum of the returned times has to equal the clock, so a call may not advance further than
    // it reports.
    for (int i = 0; i < steps; ++i) stepped += host.engine.advanceToNextStep();

    QCOMPARE(host.engine.brick().clockMs(), std::int64_t{ms});
    QCOMPARE(stepped, std::int64_t{ms});
    const std::optional<vbrick::ProgramPosition> position = host.engine.runningProgram();
    QCOMPARE(position ? position->step : -1, step);
}

// A pause longer than a step may run goes on at the next step, where it left off.
void tst_BrickEngine::longPauseIsCutIntoSteps() {
    Host host;
    host.download(1, [](BrickEngine& e) {
        e.act(Op::PauseFor, {2, 10000});
        e.act(Op::MotorsOn, "0", {});
    });
    host.engine.taskRun(0);
    QCOMPARE(host.engine.advanceToNextStep(), 1);
    // The pause fills ms 1 to 100'000. This call is cut off at the limit with the pause still the
    // current step, and the next one covers the rest, up to MotorsOn at 100'001 ms. The numbers
    // hold while kMaxStepMs is at least 50'000 and below 100'000; with a smaller limit the rest
    // would not fit into one call.
    QCOMPARE(host.engine.advanceToNextStep(), BrickEngine::kMaxStepMs);
    QCOMPARE(host.engine.runningProgram()->step, 0);
    QVERIFY(!host.motor(0).on);
    QCOMPARE(host.engine.advanceToNextStep(), 100'000 - BrickEngine::kMaxStepMs);
    QCOMPARE(host.engine.brick().clockMs(), std::int64_t{100'001});
    QCOMPARE(host.engine.runningProgram()->step, 1);
    QVERIFY(host.motor(0).on);
}

// Supplies a main() without a GUI. The .moc include after it is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(tst_BrickEngine)
#include "tst_brickengine.moc"
