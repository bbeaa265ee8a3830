/*
 * Checks how a recorder turns brick calls into the steps of a task: the depth kept with each step,
 * the limits on length and nesting, and the message for each broken rule. Programs are lists of
 * Calls that recordTask or recordAll replays. The failure tests call begin, recordAll and end
 * themselves, so that they can still question the recorder after the exception. Recording stops
 * with an error as well as with a successful end, and a second begin without an end starts over.
 */
#include <QTest>

#include "Calls.h"
#include "engine/BrickError.h"
#include "engine/Recorder.h"

using namespace calls;
using vbrick::BrickError;
using vbrick::Recorder;

namespace {

// Opens every block before closing the first, so the blocks lie inside one another. With 16 blocks
// this makes 32 steps, far below the step limit; with 17 the 17th opening call is the one that
// must fail.
Calls nested(int blocks) {
    Calls program;
    for (int i = 0; i < blocks; ++i) program.push_back(repeat(2, 2));
    for (int i = 0; i < blocks; ++i) program.push_back(repeatEnd());
    return program;
}

// Uses the count-and-value constructor to get that many copies of one call. No block is opened, so
// only the step limit can be hit.
Calls straight(int steps) {
    return Calls(static_cast<std::size_t>(steps), on("0"));
}

}  // namespace

class tst_Recorder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot once per row of the slot with the same name and the ending _data.
    void recordsDepths_data();
    void recordsDepths();
    void acceptsLimits_data();
    void acceptsLimits();
    void errorDiscardsDefinition_data();
    void errorDiscardsDefinition();
    void taskEndWithOpenBlock_data();
    void taskEndWithOpenBlock();
    void secondBeginDiscardsUnfinished();
    void endHandsOverStepsOnce();
};

void tst_Recorder::recordsDepths_data() {
    QTest::addColumn<Calls>("program");
    QTest::addColumn<std::vector<int>>("depths");

    // The calls that open and close a block carry the depth of their surroundings; only what lies
    // between them is one deeper. Here repeat and repeatEnd are at 0, pause and flip at 1.
    QTest::newRow("repeat block, markers at outer depth")
        << Calls{forward("012"), on("012"),   repeat(2, 4), pause(2, 200),
                 flip("2"),      repeatEnd(), off("012")}
        << std::vector<int>{0, 0, 0, 1, 1, 0, 0};
    // The else is a marker as well: it sits at depth 1 with its if and the if's end, while the
    // assignment before it and the addition after it are both at 2.
    QTest::newRow("if with else inside while") << Calls{loopWhile(0, 1, 1, 2, 4),
                                                        when(0, 2, 2, 2, 0),
                                                        assign(2, 2, 1),
                                                        otherwise(),
                                                        add(1, 2, 1),
                                                        whenEnd(),
                                                        whileEnd()}
                                               << std::vector<int>{0, 1, 2, 1, 2, 1, 0};
}

void tst_Recorder::recordsDepths() {
    QFETCH(Calls, program);
    QFETCH(std::vector<int>, depths);

    const vbrick::Task task = recordTask(program);

    std::vector<int> recorded;
    for (const vbrick::Step& step : task) recorded.push_back(step.depth);
    QCOMPARE(recorded, depths);
    // QCOMPARE leaves the function on a mismatch, so an empty task fails at the depths above and
    // front() is not reached.
    QCOMPARE(task.front().op, program.front().op);
}

void tst_Recorder::acceptsLimits_data() {
    QTest::addColumn<Calls>("program");

    // Both rows sit exactly on a limit; the rows with 1001 steps and 17 blocks take the first
    // value beyond it.
    QTest::newRow("1000 steps") << straight(Recorder::kMaxSteps);
    QTest::newRow("16 nested blocks") << nested(Recorder::kMaxDepth);
}

void tst_Recorder::acceptsLimits() {
    QFETCH(Calls, program);

    // Equal sizes show that no step at the limit was silently dropped.
    QCOMPARE(recordTask(program).size(), program.size());
}

void tst_Recorder::errorDiscardsDefinition_data() {
    QTest::addColumn<Calls>("program");
    QTest::addColumn<QString>("message");

    // The step number at the end of a message counts from 1 and means the failing call: on is step
    // 1, the stray repeatEnd step 2.
    QTest::newRow("end of a block never opened")
        << Calls{on("0"), repeatEnd()}
        << "RepeatBlockEnd: kein Block 'Wiederholen' ist offen (Schritt 2)";
    // Two steps are named here, first the one that opened the block still in the way, then the
    // failing one.
    QTest::newRow("while closed by a repeat end")
        << Calls{loopWhile(2, 1, 2, 2, 1), repeatEnd()}
        << "RepeatBlockEnd: zuerst muss Block 'Solange' (Schritt 1) geschlossen werden "
           "(Schritt 2)";
    QTest::newRow("if end after the if was closed")
        << Calls{when(2, 1, 2, 2, 1), whenEnd(), whenEnd()}
        << "IfBlockEnd: kein Block 'Wenn' ist offen (Schritt 3)";
    QTest::newRow("else outside any block")
        << Calls{otherwise()} << "IfBlockElse: kein Block 'Wenn' ist offen (Schritt 1)";
    // An else looks at the innermost open block only. The if of step 1 is still open, but the
    // repeat of step 2 lies between, so the message asks for that one to be closed.
    QTest::newRow("else directly inside a repeat within an if")
        << Calls{when(2, 1, 2, 2, 1), repeat(2, 2), otherwise()}
        << "IfBlockElse: zuerst muss Block 'Wiederholen' (Schritt 2) geschlossen werden "
           "(Schritt 3)";
    QTest::newRow("else twice in one if")
        << Calls{when(2, 1, 2, 2, 1), otherwise(), otherwise()}
        << "IfBlockElse: Block 'Wenn' (Schritt 1) hat schon einen Sonst-Teil (Schritt 3)";
    QTest::newRow("17 nested blocks")
        << nested(Recorder::kMaxDepth + 1)
        << "RepeatBlockBegin: mehr als 16 Blöcke ineinander (Schritt 17)";
    QTest::newRow("1001 steps") << straight(Recorder::kMaxSteps + 1)
                                << "MotorsOn: eine Aufgabe hat höchstens 1000 Schritte "
                                   "(Schritt 1001)";
    // The error comes from the motor list, yet it must carry a step number like the recorder's own
    // errors.
    QTest::newRow("bad motor list")
        << Calls{on("02"), off("03")}
        << "MotorsOff: ungültige Motorliste \"03\" (erlaubt sind die Ziffern 0, 1 und 2, jede "
           "höchstens einmal) (Schritt 2)";
    QTest::newRow("sensor 3") << Calls{sensorKind(3, 3)}
                              << "SensorKind: ungültiger Sensor 3 (erlaubt 0 bis 2) (Schritt 1)";
    QTest::newRow("sensor kind 2") << Calls{sensorKind(0, 2)}
                                   << "SensorKind: ungültige Sensorart 2 (erlaubt 0, 1 oder 3) "
                                      "(Schritt 1)";
    QTest::newRow("sensor mode 2") << Calls{sensorScaling(0, 2)}
                                   << "SensorScaling: ungültige Messart 2 (erlaubt 1 oder 4) "
                                      "(Schritt 1)";
    // A condition takes source, value, relation, source, value. This row breaks the first source,
    // the next one the second, which is the fourth argument.
    QTest::newRow("source 5 in a condition")
        << Calls{when(5, 1, 2, 2, 1)}
        << "IfBlockBegin: ungültige Quelle 5 (erlaubt 0, 2, 4, 9 oder 13) (Schritt 1)";
    QTest::newRow("second source of a condition")
        << Calls{loopWhile(2, 1, 2, 1, 1)}
        << "WhileBlockBegin: ungültige Quelle 1 (erlaubt 0, 2, 4, 9 oder 13) (Schritt 1)";
    QTest::newRow("relation 4") << Calls{when(2, 1, 4, 2, 1)}
                                << "IfBlockBegin: ungültiger Vergleich 4 (erlaubt 0 bis 3) "
                                   "(Schritt 1)";
    QTest::newRow("variable 32") << Calls{assign(32, 2, 1)}
                                 << "VariableAssign: ungültige Variable 32 (erlaubt 0 bis 31) "
                                    "(Schritt 1)";
    // The source decides which range its value is checked against: after source 0 the 32 is
    // refused as a variable, after 9 the 3 as a sensor, and after 4 the 0 as a random range.
    QTest::newRow("source variable 32") << Calls{add(1, 0, 32)}
                                        << "VariableAdd: ungültige Variable 32 (erlaubt 0 bis "
                                           "31) (Schritt 1)";
    QTest::newRow("reading of sensor 3") << Calls{assign(1, 9, 3)}
                                         << "VariableAssign: ungültiger Sensor 3 (erlaubt 0 bis "
                                            "2) (Schritt 1)";
    QTest::newRow("random below 0") << Calls{assign(1, 4, 0)}
                                    << "VariableAssign: ungültiger Zufallsbereich 0 (erlaubt 1 "
                                       "bis 32767) (Schritt 1)";
    QTest::newRow("preset 6") << Calls{preset(6)}
                              << "SoundPreset: ungültiger Klang 6 (erlaubt 0 bis 5) (Schritt 1)";
    QTest::newRow("preset -1") << Calls{preset(-1)}
                               << "SoundPreset: ungültiger Klang -1 (erlaubt 0 bis 5) "
                                  "(Schritt 1)";
    QTest::newRow("power 8") << Calls{power("012", 2, 8)}
                             << "MotorsPower: ungültige Leistung 8 (erlaubt 0 bis 7) (Schritt 1)";
    QTest::newRow("tone of 0 Hz") << Calls{tone(0, 20)}
                                  << "SoundTone: ungültige Frequenz 0 (erlaubt 20 bis 20000) "
                                     "(Schritt 1)";
    QTest::newRow("tone lasting 0") << Calls{tone(880, 0)}
                                    << "SoundTone: ungültige Dauer 0 (erlaubt 1 bis 32767) "
                                       "(Schritt 1)";
    QTest::newRow("display 5") << Calls{display(2, 5)}
                               << "AuxiliarySetting: ungültige Anzeige 5 (erlaubt 0 bis 4) "
                                  "(Schritt 1)";
    // A count of 0 is within the range, so -1 is the first value to be refused.
    QTest::newRow("negative repeat count")
        << Calls{repeat(2, -1)}
        << "RepeatBlockBegin: ungültige Anzahl -1 (erlaubt 0 bis 32767) (Schritt 1)";
    QTest::newRow("negative pause") << Calls{pause(2, -5)}
                                    << "PauseFor: ungültige Zeit -5 (erlaubt 0 bis 32767) "
                                       "(Schritt 1)";
}

void tst_Recorder::errorDiscardsDefinition() {
    QFETCH(Calls, program);
    QFETCH(QString, message);

    Recorder recorder;
    recorder.begin(0);
    try {
        recordAll(recorder, program);
        QFAIL("the definition was accepted");
    } catch (const BrickError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    // Nothing of the failed definition may remain, not even the steps accepted before the error,
    // such as the on("0") of the first row.
    QVERIFY(!recorder.recording());
    QVERIFY(recorder.steps().empty());
}

void tst_Recorder::taskEndWithOpenBlock_data() {
    QTest::addColumn<Calls>("program");
    QTest::addColumn<QString>("message");

    // The step named is the one that opened the block, not the last one recorded: the repeat is
    // step 2 of three.
    QTest::newRow("repeat left open") << Calls{on("0"), repeat(2, 2), pause(2, 1)}
                                      << "TaskEnd: Block 'Wiederholen' ist noch offen (Schritt 2)";
    // An else opens no block of its own, so the message points to the if in step 1 although the
    // else was step 2.
    QTest::newRow("if with else left open") << Calls{when(2, 1, 2, 2, 1), otherwise()}
                                            << "TaskEnd: Block 'Wenn' ist noch offen (Schritt 1)";
    QTest::newRow("innermost of two open blocks named")
        << Calls{repeat(2, 0), loopWhile(2, 1, 2, 2, 1)}
        << "TaskEnd: Block 'Solange' ist noch offen (Schritt 2)";
}

void tst_Recorder::taskEndWithOpenBlock() {
    QFETCH(Calls, program);
    QFETCH(QString, message);

    Recorder recorder;
    recorder.begin(0);
    // Stays outside the try block because these calls must all be accepted; only end() may raise
    // the expected error.
    recordAll(recorder, program);
    try {
        recorder.end();
        QFAIL("the definition was accepted");
    } catch (const BrickError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    // A refused end() closes the recording too; the open block cannot be closed afterwards without
    // a new begin.
    QVERIFY(!recorder.recording());
}

void tst_Recorder::secondBeginDiscardsUnfinished() {
    Recorder recorder;
    recorder.begin(0);
    // Leaves a repeat open on purpose. The end() at the bottom succeeds only if the second begin
    // forgot the open block along with the steps.
    recordAll(recorder, {on("0"), repeat(2, 2)});

    recorder.begin(3);

    QVERIFY(recorder.recording());
    // The number given to the second begin replaces the 0 of the first.
    QCOMPARE(recorder.task(), 3);
    QVERIFY(recorder.steps().empty());
    recordAll(recorder, {off("0")});
    QCOMPARE(recorder.end().size(), std::size_t{1});
}

void tst_Recorder::endHandsOverStepsOnce() {
    Recorder recorder;
    recorder.begin(0);
    recordAll(recorder, {forward("012"), power("02", 0, 5)});

    const vbrick::Task task = recorder.end();

    QCOMPARE(task.size(), std::size_t{2});
    QCOMPARE(task[1].op, vbrick::Op::MotorsPower);
    QCOMPARE(task[1].motors.text(), std::string("02"));
    // The motor list is kept apart from the numbers, so power("02", 0, 5) leaves just source 0 and
    // value 5 in args.
    QCOMPARE(task[1].args, (std::vector<std::int16_t>{0, 5}));
    QVERIFY(!recorder.recording());
    // With the steps handed over, another end() must raise an error instead of returning an empty
    // task.
    QVERIFY_THROWS_EXCEPTION(BrickError, recorder.end());
}

QTEST_GUILESS_MAIN(tst_Recorder)
#include "tst_recorder.moc"
