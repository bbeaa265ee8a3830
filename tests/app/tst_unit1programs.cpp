// The eight program downloads of the group "Programme:", START and STOP.
#include "FormFixture.h"
#include "ProgramFiles.h"

using Calls = QStringList;

// The operation is used as a test data column, which needs a metatype. The macro has to stay
// outside any namespace.
Q_DECLARE_METATYPE(spirit::Op)

namespace {
// A program's body as the window's calls show it.
Calls body(const QString& file) {
    Calls texts;
    // The calls come from the program file and are put into text by callText(), so that they can
    // be compared directly with what the fixture records.
    for (const spirit::ScriptedCall& call : programCalls(file)) {
        texts << spirit::callText(call.name, call.args);
    }
    return texts;
}

// One row ties a label to the slot and the program file it must download. The call count is
// written down independently of the file, so a step lost there is noticed: 12 for twice_forward is
// 3 opening calls, 7 from the body and 2 closing ones.
struct Program {
    const char* caption;
    const char* label;
    int slot;
    const char* file;       // in vbrick/world/programs
    int downloadCalls;      // a whole download: frame and body
    bool soundWithoutTask;  // the confirmation sound follows even a refused TaskBegin
};

// Four programs share slot 4, so a slot number does not identify a program; the label does. Only
// the last row sets soundWithoutTask.
const Program kPrograms[] = {
    {"2 x VOR", "Label7", 0, "twice_forward", 12, false},
    {"QUADRAT", "Label13", 1, "square", 14, false},
    {"BIS HINDERNIS FAHREN (5 x)", "Label14", 2, "obstacle", 27, false},
    {"AUF BLATT FAHREN", "Label15", 3, "sheet", 21, false},
    {"AUF SPUR FAHREN  (rechts herum)", "Label11", 4, "track_right", 22, false},
    {"AUF SPUR FAHREN     (egal wie rum)", "Label18", 4, "track_either_way", 25, false},
    {"AUF SPUR FAHREN (2 Lichtsensoren)", "Label16", 4, "two_sensor_track", 37, false},
    {"Stopp beim 4. grünen Balken", "Label20", 4, "green_bar", 24, true},
};

// The result refers to an element of the constant table and stays valid for the whole run. An
// unknown label is a mistake in the test data, and qFatal ends the run there, so no value has to
// be returned.
const Program& program(const QString& label) {
    for (const Program& candidate : kPrograms) {
        if (label == QLatin1String(candidate.label)) return candidate;
    }
    qFatal("no program on %s", qPrintable(label));
}

// The opening stands apart from download() because a refused TaskBegin leaves just these three
// calls on record.
Calls frameOpening(int slot) {
    return {"LinkOpen()", QStringLiteral("ProgramSlot(%1)").arg(slot), "TaskBegin(0)"};
}

// The full expected sequence is the opening, the program's body, then TaskEnd and the confirmation
// sound. Tests that break off early take a prefix of it.
Calls download(const Program& program) {
    return frameOpening(program.slot) + body(QString::fromLatin1(program.file)) +
           Calls{"TaskEnd()", "SoundPreset(5)"};
}

TLabel* labelNamed(FormFixture& fixture, const QString& name) {
    return fixture.form().findChild<TLabel*>(name);
}

// The occurrence-th call of op fails; the calls of op before it answer true.
void failAt(FormFixture& fixture, spirit::Op op, int occurrence) {
    // Occurrences count from 1. For 1 the loop queues nothing and the first call fails; for 2 it
    // queues one true answer, so the second call fails.
    for (int i = 1; i < occurrence; ++i) {
        fixture.script().answerNext(static_cast<DispId>(op), Variant(true));
    }
    fixture.fail(op);
}
}  // namespace

class tst_Unit1Programs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void downloadMakesTheProgramsCalls_data();
    void downloadMakesTheProgramsCalls();
    void refusedTaskBeginEndsTheDownload_data();
    void refusedTaskBeginEndsTheDownload();
    void errorEndsTheDownloadAtItsCall_data();
    void errorEndsTheDownloadAtItsCall();
    void startAndStopWithoutDownload_data();
    void startAndStopWithoutDownload();
    void failingTaskHaltSkipsMotorsOff();
    void lastDownloadSelectsTheSlot_data();
    void lastDownloadSelectsTheSlot();
};

void tst_Unit1Programs::downloadMakesTheProgramsCalls_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<Calls>("expected");
    QTest::addColumn<int>("downloadCalls");
    // The rows are generated from the table, so a program added there is covered by this test and
    // by the one for a refused TaskBegin.
    for (const Program& program : kPrograms) {
        QTest::newRow(program.caption)
            << QString::fromLatin1(program.label) << download(program) << program.downloadCalls;
    }
}

void tst_Unit1Programs::downloadMakesTheProgramsCalls() {
    QFETCH(QString, label);
    QFETCH(Calls, expected);
    QFETCH(int, downloadCalls);
    QCOMPARE(expected.size(), downloadCalls);  // no step lost from the table
    FormFixture fixture;
    fixture.unlock();
    fixture.click(labelNamed(fixture, label));
    QCOMPARE(fixture.calls(), expected);
    // The sequence alone would not reveal an error reported at the very last call; the empty box
    // list rules that out.
    QVERIFY(fixture.boxes().empty());
}

void tst_Unit1Programs::refusedTaskBeginEndsTheDownload_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<Calls>("expected");
    for (const Program& program : kPrograms) {
        Calls expected = frameOpening(program.slot);
        // The green-bar download plays its sound even after a refusal, so its expected list has
        // four calls instead of three.
        if (program.soundWithoutTask) expected << "SoundPreset(5)";
        QTest::newRow(program.caption) << QString::fromLatin1(program.label) << expected;
    }
}

void tst_Unit1Programs::refusedTaskBeginEndsTheDownload() {
    QFETCH(QString, label);
    QFETCH(Calls, expected);
    FormFixture fixture;
    fixture.unlock();
    // TaskBegin answers false here instead of failing. That is no error to the window: it skips
    // the body and TaskEnd without showing a message box.
    fixture.answerFalse(spirit::Op::TaskBegin);
    fixture.click(labelNamed(fixture, label));
    QCOMPARE(fixture.calls(), expected);
    QVERIFY(fixture.boxes().empty());
}

void tst_Unit1Programs::errorEndsTheDownloadAtItsCall_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<spirit::Op>("op");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("callsMade");  // up to and including the failing call
    // The number is a position in the whole download, counted with its three opening calls: the
    // second MotorsFlip is call 10 of 14.
    QTest::newRow("QUADRAT, second MotorsFlip") << "Label13" << spirit::Op::MotorsFlip << 2 << 10;
    QTest::newRow("obstacle program, IfBlockElse")
        << "Label14" << spirit::Op::IfBlockElse << 1 << 19;
    QTest::newRow("two-sensor track, second IfBlockElse")
        << "Label16" << spirit::Op::IfBlockElse << 2 << 27;
    QTest::newRow("green-bar counter, VariableAdd")
        << "Label20" << spirit::Op::VariableAdd << 1 << 18;
    // Compare the refused TaskBegin, after which this program still plays its sound. An error at
    // the same call ends everything, so three calls remain.
    QTest::newRow("green-bar counter, TaskBegin: no sound")
        << "Label20" << spirit::Op::TaskBegin << 1 << 3;
    // The download has 21 calls. TaskEnd is the 20th, and the sound that would be the 21st must
    // not follow.
    QTest::newRow("AUF BLATT FAHREN, TaskEnd: no sound")
        << "Label15" << spirit::Op::TaskEnd << 1 << 20;
}

void tst_Unit1Programs::errorEndsTheDownloadAtItsCall() {
    QFETCH(QString, label);
    QFETCH(spirit::Op, op);
    QFETCH(int, occurrence);
    QFETCH(int, callsMade);
    // The prefix ends with the failing call, which is recorded like any other.
    const Calls expected = download(program(label)).mid(0, callsMade);
    const QString opName = findSpiritOperation(static_cast<DispId>(op))->name;
    // These two checks test the row itself before the window is involved: the prefix must end in
    // the named operation and contain it exactly as often as stated. If a program file changes,
    // the outdated row is found here. The bracket in the pattern keeps out operations whose names
    // merely begin alike.
    QVERIFY(expected.last().startsWith(opName + '('));
    QCOMPARE(expected.filter(QRegularExpression('^' + opName + "\\(")).size(), occurrence);

    FormFixture fixture;
    fixture.unlock();
    failAt(fixture, op, occurrence);
    fixture.click(labelNamed(fixture, label));
    QCOMPARE(fixture.calls(), expected);
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
    QCOMPARE(fixture.boxes()[0].text, QStringLiteral("Der Baustein antwortet nicht."));

    // The window stays usable: the next download runs in full.
    fixture.script().clearCalls();
    fixture.click(fixture.form().Label7);
    QCOMPARE(fixture.calls(), download(program("Label7")));
    // The boxes were not cleared, so a count still at one means that the second download showed
    // none. In the rows for TaskBegin and TaskEnd this needs the failure to apply once only,
    // because this download calls both again.
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
}

void tst_Unit1Programs::startAndStopWithoutDownload_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<Calls>("expected");
    // With nothing downloaded before, START runs task 0 without choosing a slot first.
    QTest::newRow("START") << "Label12" << Calls{"TaskRun(0)"};
    // STOP halts the task before it switches the motors off, and the order is part of the
    // expectation.
    QTest::newRow("STOP") << "Label17" << Calls{"TaskHalt(0)", R"(MotorsOff("012"))"};
}

void tst_Unit1Programs::startAndStopWithoutDownload() {
    QFETCH(QString, label);
    QFETCH(Calls, expected);
    FormFixture fixture;
    fixture.unlock();
    fixture.click(labelNamed(fixture, label));
    QCOMPARE(fixture.calls(), expected);
    QVERIFY(fixture.boxes().empty());
}

void tst_Unit1Programs::failingTaskHaltSkipsMotorsOff() {
    FormFixture fixture;
    fixture.unlock();
    fixture.fail(spirit::Op::TaskHalt);
    fixture.click(fixture.form().Label17);
    // The two steps of STOP are not independent: an error in TaskHalt ends the action, so
    // MotorsOff is not called.
    QCOMPARE(fixture.calls(), Calls{"TaskHalt(0)"});
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
}

void tst_Unit1Programs::lastDownloadSelectsTheSlot_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<Calls>("slotCalls");
    QTest::newRow("QUADRAT then 2 x VOR") << "Label13"
                                          << "Label7" << Calls{"ProgramSlot(1)", "ProgramSlot(0)"};
    // The second download selects slot 4 again although it is already the current one.
    QTest::newRow("2 Lichtsensoren then grüne Balken")
        << "Label16"
        << "Label20" << Calls{"ProgramSlot(4)", "ProgramSlot(4)"};
}

void tst_Unit1Programs::lastDownloadSelectsTheSlot() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(Calls, slotCalls);
    FormFixture fixture;
    fixture.unlock();
    fixture.click(labelNamed(fixture, first));
    fixture.click(labelNamed(fixture, second));
    // START follows both downloads directly. It sends no ProgramSlot of its own, so it depends on
    // the slot that the last download selected.
    fixture.click(fixture.form().Label12);
    const Calls calls = fixture.calls();
    QCOMPARE(calls, download(program(first)) + download(program(second)) + Calls{"TaskRun(0)"});
    // The full comparison above already contains the slots, but it takes them from the table. This
    // one checks them against numbers written out in the rows.
    QCOMPARE(calls.filter(QRegularExpression("^ProgramSlot\\(")), slotCalls);
}

KIWA_TEST_MAIN(tst_Unit1Programs)
#include "tst_unit1programs.moc"
