/*
 * Checks which variables a program is found to use and how the view lists them, marks their
 * changes and gives its rows up again. The first group of rows needs no engine: it records calls
 * straight into a task and hands that to variablesUsed. The other tests record programs into a
 * simulated brick and let simulated time pass, with a refresh of the view after each step. A
 * change is noticed only at a refresh, so the times expected here count from the refresh that saw
 * it.
 */
#include <QLabel>
#include <QTest>
#include <memory>

#include "RecordProgram.h"
#include "engine/Recorder.h"
#include "sim/Simulation.h"
#include "ui/VariablesView.h"
#include "world/BuiltInScenes.h"

using namespace vbrick;

namespace {

// Parses the calls and records them one by one between begin and end, which hands back the
// finished task. An empty text gives a task without steps.
Task recorded(const QString& calls) {
    Recorder recorder;
    recorder.begin(0);
    for (const spirit::ScriptedCall& call : spirit::parseCalls(calls)) {
        StepCall step = stepCall(call);
        // The step is a local made anew for each call, so its arguments can be moved out.
        recorder.record(step.op, step.motors, std::move(step.args));
    }
    return recorder.end();
}

// Sets variable 1 to 3, raises it by 1 two seconds later, and reads variable 2 for a pause.
const QString kCounting = QStringLiteral(
    "VariableAssign 1, 2, 3\n"
    "PauseFor 2, 200\n"
    "VariableAdd 1, 2, 1\n"
    "PauseFor 0, 2\n"
    "PauseFor 2, 300\n");

}  // namespace

class tst_VariablesView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void findsTheVariablesAProgramUses_data();
    void findsTheVariablesAProgramUses();
    void tellsWhenThereAreNone_data();
    void tellsWhenThereAreNone();
    void marksAChangeForASecond_data();
    void marksAChangeForASecond();
    void refreshAnswersWhetherAnythingChanged();
    void followsTheGreenBarsCount();

private:
    // Null when the view has no label of that name; tests use this to tell whether a variable has
    // a row.
    QLabel* label(const char* name) const;
    // Runs the brick for ms milliseconds, the view looking ten times a second as the window
    // does.
    void runFor(int ms);

    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<VariablesView> view_;
};

void tst_VariablesView::init() {
    simulation_ = std::make_unique<Simulation>(loadBuiltInScene(BuiltInScene::Arena), 7);
    view_ = std::make_unique<VariablesView>(simulation_->engine());
}

QLabel* tst_VariablesView::label(const char* name) const {
    return view_->findChild<QLabel*>(QString::fromLatin1(name));
}

void tst_VariablesView::runFor(int ms) {
    // Goes in whole steps of 100 ms: 0 runs nothing and does not refresh, while 250 would run 300
    // ms.
    for (int done = 0; done < ms; done += 100) {
        simulation_->advance(100);
        view_->refresh();
    }
}

void tst_VariablesView::findsTheVariablesAProgramUses_data() {
    QTest::addColumn<QString>("calls");
    QTest::addColumn<std::vector<int>>("variables");
    QTest::newRow("motors alone") << "MotorsOn \"02\"" << std::vector<int>{};
    // The operand is a pair of source and value. Source 2 makes the 5 a plain number, while source
    // 0 in the next row makes the 7 the number of a variable.
    QTest::newRow("the variable set") << "VariableAssign 3, 2, 5" << std::vector<int>{3};
    QTest::newRow("set from another variable")
        << "VariableAssign 3, 0, 7" << std::vector<int>{3, 7};
    QTest::newRow("raised by a random value") << "VariableAdd 4, 4, 10" << std::vector<int>{4};
    QTest::newRow("power from a variable") << "MotorsPower \"0\", 0, 5" << std::vector<int>{5};
    QTest::newRow("pause from a variable") << "PauseFor 0, 9" << std::vector<int>{9};
    QTest::newRow("display chosen by a variable")
        << "AuxiliarySetting 0, 12" << std::vector<int>{12};
    QTest::newRow("sensor 0 is no variable") << "SensorKind 0, 3" << std::vector<int>{};
    // The condition is a pair, a relation and a second pair: 9, 0 reads sensor 0, and 0, 8 reads
    // variable 8, so only 8 is listed.
    QTest::newRow("reading of sensor 0 is no variable")
        << "WhileBlockBegin 9, 0, 0, 0, 8\nWhileBlockEnd" << std::vector<int>{8};
    QTest::newRow("both sides of a comparison")
        << "IfBlockBegin 0, 6, 2, 0, 1\nIfBlockEnd" << std::vector<int>{1, 6};
    // Variable 2 occurs as the repeat count, as the target of the sum and as the source of the
    // assignment, yet is listed once. Variable 0 comes last in the program and first in the
    // result.
    QTest::newRow("each once, in order")
        << "RepeatBlockBegin 0, 2\nVariableAdd 2, 2, 1\nRepeatBlockEnd\nVariableAssign 0, 0, 2"
        << std::vector<int>{0, 2};
}

void tst_VariablesView::findsTheVariablesAProgramUses() {
    QFETCH(QString, calls);
    QFETCH(std::vector<int>, variables);
    QCOMPARE(variablesUsed(recorded(calls)), variables);
}

void tst_VariablesView::tellsWhenThereAreNone_data() {
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("note");
    QTest::newRow("empty slot") << QString() << "Kein Programm geladen.";
    QTest::newRow("QUADRAT") << programText("square") << "Das Programm benutzt keine Variablen.";
}

void tst_VariablesView::tellsWhenThereAreNone() {
    QFETCH(QString, calls);
    QFETCH(QString, note);
    // A program with variables first, so that the view has rows to give up.
    recordCalls(simulation_->engine(), 1, kCounting);
    view_->refresh();
    QVERIFY(label("variable1"));
    if (calls.isEmpty()) {
        // Nothing has been recorded into slot 2 of this simulation, so selecting it shows the view
        // an empty slot.
        simulation_->engine().programSlot(2);
    } else {
        recordCalls(simulation_->engine(), 1, calls);
    }
    QVERIFY(view_->refresh());
    // findChild finds hidden labels too, so the row must have left the view by the time refresh
    // returns; hiding it would not do.
    QVERIFY(!label("variable1"));
    // The view is never shown here, which would make isVisible false for each label; isHidden
    // tells whether the label itself was hidden.
    QVERIFY(!label("variablesNote")->isHidden());
    QCOMPARE(label("variablesNote")->text(), note);
}

void tst_VariablesView::marksAChangeForASecond_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("bold");
    // Variable 1 becomes 3 in the first millisecond and 4 after the 2 s pause; the view sees
    // each change at its next look and marks it for a second from there.
    QTest::newRow("listed before the run") << 0 << "Variable 1: 0" << false;
    QTest::newRow("set, seen at 100 ms") << 100 << "Variable 1: 3 (vorher 0)" << true;
    QTest::newRow("still marked at 1000 ms") << 1000 << "Variable 1: 3 (vorher 0)" << true;
    // Seen at 100 ms and marked for 1000 ms, so the look at 1100 ms is the first without the mark.
    QTest::newRow("a second after it was seen") << 1100 << "Variable 1: 3" << false;
    QTest::newRow("raised after the pause") << 2100 << "Variable 1: 4 (vorher 3)" << true;
    QTest::newRow("unmarked again") << 3100 << "Variable 1: 4" << false;
}

void tst_VariablesView::marksAChangeForASecond() {
    QFETCH(int, ms);
    QFETCH(QString, first);
    QFETCH(bool, bold);
    recordCalls(simulation_->engine(), 1, kCounting);
    QVERIFY(simulation_->engine().taskRun(0));
    // Lists the variables at 0 before any time passes. The look at 100 ms then has an old value to
    // name, and the row with 0 ms has labels to read.
    view_->refresh();
    runFor(ms);
    QCOMPARE(label("variable1")->text(), first);
    QCOMPARE(label("variable1")->font().bold(), bold);
    QCOMPARE(view_->marking(), bold);
    // Variable 2 is only read: it keeps its value and is never marked.
    QCOMPARE(label("variable2")->text(), QStringLiteral("Variable 2: 0"));
    QVERIFY(!label("variable2")->font().bold());
    QVERIFY(label("variablesNote")->isHidden());
}

// The window asks every part at each frame; a view that stays as it is says so.
void tst_VariablesView::refreshAnswersWhetherAnythingChanged() {
    QVERIFY(!view_->refresh());
    BrickEngine& engine = simulation_->engine();
    recordCalls(engine, 1, kCounting);
    QVERIFY(view_->refresh());
    QVERIFY(!view_->refresh());
    QVERIFY(engine.taskRun(0));
    // The assignment runs within these 100 ms, and the refresh that follows sees it and starts the
    // mark.
    simulation_->advance(100);
    QVERIFY(view_->refresh());
    simulation_->advance(500);
    // At 600 ms the value is still 3 and the mark has 500 ms left, so nothing on the view changes.
    QVERIFY(!view_->refresh());
    // The mark ends without any variable changing.
    simulation_->advance(500);
    QVERIFY(view_->refresh());
    QVERIFY(!view_->refresh());
}

// The pupil sees the green-bar program count each bar it crosses.
void tst_VariablesView::followsTheGreenBarsCount() {
    simulation_ = std::make_unique<Simulation>(loadBuiltInScene(BuiltInScene::GreenBars), 7);
    // The view from init was built on the engine of the simulation just replaced, so it is made
    // anew too.
    view_ = std::make_unique<VariablesView>(simulation_->engine());
    BrickEngine& engine = simulation_->engine();
    recordCalls(engine, 1, programText("green_bar"));
    QVERIFY(engine.taskRun(0));
    QStringList counts;
    // Stops when the program ends, or after 60 s of simulated time if it does not; the check after
    // the loop tells the two apart.
    for (int ms = 0; ms < 60000 && engine.runningProgram(); ms += 100) {
        runFor(100);
        const QString text = label("variable1")->text();
        // A mark stays for about ten looks with the same text, so a text equal to the last one
        // kept is skipped. While the list is empty, value(-1) gives an empty string and the first
        // marked text is added.
        if (text.contains(QStringLiteral("vorher")) && counts.value(counts.size() - 1) != text) {
            counts << text;
        }
    }
    QVERIFY(!engine.runningProgram());
    QCOMPARE(counts, QStringList({"Variable 1: 1 (vorher 0)", "Variable 1: 2 (vorher 1)",
                                  "Variable 1: 3 (vorher 2)", "Variable 1: 4 (vorher 3)"}));
}

QTEST_MAIN(tst_VariablesView)
#include "tst_variablesview.moc"
