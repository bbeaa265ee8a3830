/*
 * Runs small recorded programs on an Interpreter directly, without the engine around it, and
 * checks the results and the exact millisecond in which they end. Run holds the brick and the
 * interpreter: start() turns a list of calls into a task, and ticks then carry it out on the
 * brick. Programs leave their result in variables or motors, which the tests read back. Values
 * that a program should find at its start are set on the brick beforehand and cost no time.
 */
#include <QTest>
#include <memory>

#include "Calls.h"
#include "FakeSensorInput.h"
#include "engine/Brick.h"
#include "engine/BrickError.h"
#include "engine/Interpreter.h"
#include "engine/StepCheck.h"

using namespace calls;
using vbrick::Interpreter;

namespace {

// A brick with a program loaded and started, ticked one millisecond at a time.
struct Run {
    // Input and callbacks are declared ahead of the brick because it is constructed from them, and
    // members are initialised in declaration order.
    FakeSensorInput input;
    vbrick::BrickCallbacks callbacks;
    vbrick::Brick brick{input, 1, callbacks};
    Interpreter interpreter;

    void start(const Calls& program) {
        interpreter.start(std::make_shared<const vbrick::Task>(recordTask(program)), 1, 0);
    }
    // The millisecond in which the program ended, or -1 if it still runs after limit ms.
    int msUntilEnd(int limit) {
        // Counts from the moment of the call, not from the start of the program. An interpreter
        // that is idle also gives -1, since Ended is the one result that stops the loop. An error
        // thrown by a step passes through to the caller.
        for (int ms = 1; ms <= limit; ++ms) {
            if (interpreter.tick(brick) == Interpreter::Tick::Ended) return ms;
        }
        return -1;
    }
    int variable(int index) const { return brick.variables().at(static_cast<std::size_t>(index)); }
    void setVariable(std::int16_t index, std::int16_t value) {
        // Performs the step on the brick itself, so it works without a program and uses up no
        // tick. The 2 marks the value as a constant.
        brick.perform(vbrick::makeStep(vbrick::Op::VariableAssign, {}, {index, 2, value}));
    }
};

}  // namespace

class tst_Interpreter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsBlocks_data();
    void runsBlocks();
    void repeatCountZeroRepeatsUntilStopped();
    void comparesWithRelation_data();
    void comparesWithRelation();
    void pausesInUnitsOfTenMs_data();
    void pausesInUnitsOfTenMs();
    void failingStepStopsTask_data();
    void failingStepStopsTask();
};

// Worked example, repeat 3 times: assign and repeat take 2 ms, three passes of add and block end 6
// ms, so the program ends at 9. The while that is tested before each pass takes 1 + 3 * 3 ms plus
// a last failing test, 11 in total, and ends at 12.
void tst_Interpreter::runsBlocks_data() {
    QTest::addColumn<Calls>("program");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("endsAt");

    // Variable 1 counts the passes; every step, test and marker passed costs 1 ms, and the task
    // ends in the millisecond after its last step.
    QTest::newRow("repeat 3 times")
        << Calls{assign(1, 2, 0), repeat(2, 3), add(1, 2, 1), repeatEnd()} << 3 << 0 << 9;
    QTest::newRow("repeat once") << Calls{repeat(2, 1), add(1, 2, 1), repeatEnd()} << 1 << 0 << 4;
    QTest::newRow("repeat count from a variable")
        << Calls{assign(2, 2, 2), assign(1, 2, 0), repeat(0, 2), add(1, 2, 1), repeatEnd()} << 2
        << 2 << 8;
    QTest::newRow("while false before the first pass")
        << Calls{assign(1, 2, 5), loopWhile(0, 1, 1, 2, 3), add(1, 2, 1), whileEnd()} << 5 << 0
        << 3;
    QTest::newRow("while tested before each pass")
        << Calls{assign(1, 2, 0), loopWhile(0, 1, 1, 2, 3), add(1, 2, 1), whileEnd()} << 3 << 0
        << 12;
    QTest::newRow("if true without else")
        << Calls{assign(1, 2, 0), when(2, 1, 2, 2, 1), add(1, 2, 1), whenEnd()} << 1 << 0 << 5;
    // A false condition jumps past the block's end marker, which then costs nothing: assign, test,
    // end at 3. With an else part the jump goes behind the else marker, and a true branch that
    // reaches that marker leaves the block from there.
    QTest::newRow("if false without else")
        << Calls{assign(1, 2, 0), when(2, 1, 2, 2, 2), add(1, 2, 1), whenEnd()} << 0 << 0 << 3;
    QTest::newRow("if true with else") << Calls{assign(1, 2, 0), when(2, 1, 2, 2, 1), add(1, 2, 1),
                                                otherwise(),     add(1, 2, 10),       whenEnd()}
                                       << 1 << 0 << 5;
    QTest::newRow("if false with else") << Calls{assign(1, 2, 0), when(2, 1, 2, 2, 2), add(1, 2, 1),
                                                 otherwise(),     add(1, 2, 10),       whenEnd()}
                                        << 10 << 0 << 5;
    // The inner repeat starts its count anew in each outer pass. A pass takes 1 + 4 * 2 + 1 = 10
    // ms, so 2 + 3 * 10 = 32 and the end comes at 33.
    QTest::newRow("repeat nested in repeat") << Calls{assign(1, 2, 0), repeat(2, 3), repeat(2, 4),
                                                      add(1, 2, 1),    repeatEnd(),  repeatEnd()}
                                             << 12 << 0 << 33;
    // Four passes of 4 ms, plus 2 ms for the addition and the end marker in the pass where
    // variable 1 is 2, make 18. With two assignments and the last test that is 21, so the end
    // comes at 22.
    QTest::newRow("if nested in while")
        << Calls{assign(1, 2, 0),     assign(2, 2, 0), loopWhile(0, 1, 1, 2, 4),
                 when(0, 1, 2, 2, 2), add(2, 2, 1),    whenEnd(),
                 add(1, 2, 1),        whileEnd()}
        << 4 << 1 << 22;
    QTest::newRow("else part holding a while")
        << Calls{assign(1, 2, 0), when(2, 0, 0, 2, 1), otherwise(), loopWhile(0, 1, 3, 2, 2),
                 add(1, 2, 1),    whileEnd(),          whenEnd(),   assign(2, 2, 7)}
        << 2 << 7 << 12;
}

void tst_Interpreter::runsBlocks() {
    QFETCH(Calls, program);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, endsAt);

    Run run;
    run.start(program);

    QCOMPARE(run.msUntilEnd(1000), endsAt);
    QCOMPARE(run.variable(1), first);
    QCOMPARE(run.variable(2), second);
    QVERIFY(!run.interpreter.running());
}

void tst_Interpreter::repeatCountZeroRepeatsUntilStopped() {
    Run run;
    // The count 0 stands for endless, not for no passes, so the program can end only through
    // stop().
    run.start({assign(1, 2, 0), repeat(2, 0), add(1, 2, 1), repeatEnd()});

    QCOMPARE(run.msUntilEnd(1002), -1);
    // Two set-up steps, then one addition every 2 ms.
    QCOMPARE(run.variable(1), 500);

    run.interpreter.stop();
    // After stop() a tick reports Idle, not Ended, and performs no step, so the variable keeps its
    // value.
    QCOMPARE(run.interpreter.tick(run.brick), Interpreter::Tick::Idle);
    QCOMPARE(run.variable(1), 500);
}

// Relation codes: 0 greater, 1 less, 2 equal, 3 not equal. Equal operands are tried with the
// strict relations too, and the row with -32768 and 32767 would fail if the comparison subtracted
// in 16 bits or treated the values as unsigned.
void tst_Interpreter::comparesWithRelation_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("relation");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("holds");

    QTest::newRow("5 greater than 3") << 5 << 0 << 3 << true;
    QTest::newRow("3 not greater than 5") << 3 << 0 << 5 << false;
    QTest::newRow("5 not greater than 5") << 5 << 0 << 5 << false;
    QTest::newRow("3 less than 5") << 3 << 1 << 5 << true;
    QTest::newRow("5 not less than 5") << 5 << 1 << 5 << false;
    QTest::newRow("-1 less than 0, signed") << -1 << 1 << 0 << true;
    QTest::newRow("-32768 less than 32767") << -32768 << 1 << 32767 << true;
    QTest::newRow("4 equal to 4") << 4 << 2 << 4 << true;
    QTest::newRow("4 not equal to 5 by equal") << 4 << 2 << 5 << false;
    QTest::newRow("4 not equal to 5") << 4 << 3 << 5 << true;
    QTest::newRow("4 equal to 4 by not equal") << 4 << 3 << 4 << false;
}

void tst_Interpreter::comparesWithRelation() {
    QFETCH(int, left);
    QFETCH(int, relation);
    QFETCH(int, right);
    QFETCH(bool, holds);

    Run run;
    // The left side comes from variable 3 and the right side is a constant. Variable 1 is set to 0
    // first and becomes 1 only inside the if block, so it records whether the condition held.
    run.setVariable(3, static_cast<std::int16_t>(left));
    run.start({assign(1, 2, 0),
               when(0, 3, static_cast<std::int16_t>(relation), 2, static_cast<std::int16_t>(right)),
               assign(1, 2, 1), whenEnd()});
    QVERIFY(run.msUntilEnd(100) > 0);

    QCOMPARE(run.variable(1), holds ? 1 : 0);
}

void tst_Interpreter::pausesInUnitsOfTenMs_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("offAt");

    // Motor 0 goes on in the first millisecond, the pause begins in the second.
    QTest::newRow("constant 3 waits 30 ms") << 2 << 3 << 32;
    QTest::newRow("constant 1 waits 10 ms") << 2 << 1 << 12;
    QTest::newRow("constant 0 takes 1 ms like any step") << 2 << 0 << 3;
    QTest::newRow("variable holding 2 waits 20 ms") << 0 << 5 << 22;
}

void tst_Interpreter::pausesInUnitsOfTenMs() {
    QFETCH(int, source);
    QFETCH(int, time);
    QFETCH(int, offAt);

    Run run;
    run.setVariable(5, 2);
    run.start({on("0"), pause(static_cast<std::int16_t>(source), static_cast<std::int16_t>(time)),
               off("0")});

    QCOMPARE(run.brick.motors()[0].on, false);
    run.interpreter.tick(run.brick);
    QCOMPARE(run.brick.motors()[0].on, true);
    // Starts at 2 because the first tick has already been made above. It stops one short of offAt,
    // so the tick after the loop has to be the one that switches the motor off.
    for (int ms = 2; ms < offAt; ++ms) {
        run.interpreter.tick(run.brick);
        QCOMPARE(run.interpreter.currentStep(), 1);
        QVERIFY2(run.brick.motors()[0].on, qPrintable(QString("off too early at %1 ms").arg(ms)));
    }
    run.interpreter.tick(run.brick);
    QCOMPARE(run.brick.motors()[0].on, false);
    QCOMPARE(run.interpreter.currentStep(), 2);
}

// The values come from variables, so they are unknown until the step runs. Steps in the messages
// count from 1, while currentStep() counts from 0: the pause in the last row is step 3 in the text
// and index 2 in the task.
void tst_Interpreter::failingStepStopsTask_data() {
    QTest::addColumn<Calls>("program");
    QTest::addColumn<QString>("message");

    // Variable 1 holds 9, variable 2 holds -2 when the task starts.
    QTest::newRow("power from a variable above 7")
        << Calls{on("0"), power("0", 0, 1)}
        << "MotorsPower: ungültige Leistung 9 (erlaubt 0 bis 7) (Schritt 2)";
    QTest::newRow("display from a variable above 4")
        << Calls{display(0, 1)}
        << "AuxiliarySetting: ungültige Anzeige 9 (erlaubt 0 bis 4) (Schritt 1)";
    QTest::newRow("negative repeat count from a variable")
        << Calls{repeat(0, 2), repeatEnd()}
        << "RepeatBlockBegin: ungültige Anzahl -2 (erlaubt 0 bis 32767) (Schritt 1)";
    QTest::newRow("negative pause from a variable")
        << Calls{on("0"), on("1"), pause(0, 2)}
        << "PauseFor: ungültige Zeit -2 (erlaubt 0 bis 32767) (Schritt 3)";
}

void tst_Interpreter::failingStepStopsTask() {
    QFETCH(Calls, program);
    QFETCH(QString, message);

    Run run;
    run.setVariable(1, 9);
    run.setVariable(2, -2);
    run.start(program);
    try {
        run.msUntilEnd(10);
        QFAIL("the task ran without an error");
    } catch (const vbrick::BrickError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    // The interpreter has to be stopped by the time the error leaves tick(), so that a later tick
    // does not repeat the failing step.
    QVERIFY(!run.interpreter.running());
}

QTEST_GUILESS_MAIN(tst_Interpreter)
#include "tst_interpreter.moc"
