/*
 * Checks what is taken from a recorded journal and loaded into a brick: finished downloads and
 * settings made at once are kept in order, while calls that start, stop, drive or sound are
 * counted as passed over. Most tests play call lines on a simulated brick with recordSession(),
 * read its journal back with parseJournal() and compare what journalPrograms() chose. One test
 * also loads the choice into a new brick and looks at its state. The refusal test writes its
 * journal by hand, because it needs answers a brick does not give.
 */
#include <QtTest>
#include <variant>

#include "BrickTestSupport.h"
#include "ProgramFiles.h"
#include "RecordedSession.h"
#include "component/JournalPrograms.h"
#include "sim/JournalRecord.h"
#include "world/ProgramScenes.h"

using namespace vbrick;

namespace {

// Only a name for the messages and for the path of each program. choiceOf() passes the journal's
// text along with it.
const QString kPath = QStringLiteral("stunde.txt");

// Kiwa's download of a ready-made program: the frame, the body and the confirmation sound.
QStringList kiwaDownload(const QString& program, int slot) {
    // downloadOf() puts link, slot and TaskBegin before the body, so entry 1 is the slot call,
    // which is replaced here. The sound has to follow TaskEnd directly to count as the
    // confirmation.
    QStringList calls = downloadOf(programCalls(program));
    calls[1] = QStringLiteral("ProgramSlot %1").arg(slot);
    return calls << QStringLiteral("SoundPreset 5");
}

// Each session on a brick of its own, one after another in one journal.
QString journalOf(const std::vector<std::vector<SessionMoment>>& sessions) {
    QString journal;
    for (const auto& moments : sessions) {
        // Runs each session 10 ms past its last moment, so one ending at 600 is recorded until
        // 610. A session needs at least one moment, since back() on an empty vector is undefined.
        journal += recordSession(plainScene(), 1, moments, moments.back().atMs + 10);
    }
    return journal;
}

JournalPrograms choiceOf(const QString& journal) {
    return journalPrograms(kPath, parseJournal(journal));
}

// The loads as a test shows them: "1/0: MotorsOn("0"), MotorsOff("0")" for a download into slot 1,
// task 0, a setting as its call.
QStringList shown(const JournalPrograms& programs) {
    QStringList loads;
    for (const JournalPrograms::Load& load : programs.loads) {
        // A load is either a download or a single setting. Both end up as one text, so the tests
        // can compare kind, content and order in one list.
        if (const auto* download = std::get_if<JournalDownload>(&load)) {
            QStringList body;
            for (const spirit::ScriptedCall& call : download->program.body) {
                body << spirit::callText(call.name, call.args);
            }
            loads << QStringLiteral("%1/%2: %3")
                         .arg(download->slot)
                         .arg(download->task)
                         .arg(body.join(QStringLiteral(", ")));
        } else {
            const auto& setting = std::get<spirit::ScriptedCall>(load);
            loads << spirit::callText(setting.name, setting.args);
        }
    }
    return loads;
}

QString labelOf(const Task& task) {
    const ReadyMadeProgram* program = recogniseProgram(task);
    // A task that matches no ready-made program gives "-", so a failed comparison shows a readable
    // text instead of following a null pointer.
    return program ? program->label : QStringLiteral("-");
}

}  // namespace

class tst_JournalPrograms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lessonLoadsOntoAFreshBrick();
    void choiceFollowsTheBrick_data();
    void choiceFollowsTheBrick();
    void answerNoBrickGivesIsRefused_data();
    void answerNoBrickGivesIsRefused();
    void summaryTellsLoadedAndPassedOver_data();
    void summaryTellsLoadedAndPassedOver();
};

// Two sessions as a class has them: programs downloaded, started, stopped and driven by hand,
// settings made at once; the second session's brick starts afresh with slot 0 selected.
void tst_JournalPrograms::lessonLoadsOntoAFreshBrick() {
    // The second session drops link, slot and TaskBegin from the download with mid(3) and puts its
    // own LinkOpen and TaskBegin in front. No slot is chosen there, so the program must land in
    // slot 0 and not in slot 4, where the first session ended.
    const QString journal = journalOf({
        {{0, QStringList{"LinkOpen", "ProbeA", "MotorsPower \"02\", 2, 3"} +
                 kiwaDownload(QStringLiteral("square"), 1)},
         {100, {"TaskRun 0"}},
         {500, {"TaskHalt 0", "MotorsOff \"012\"", "MotorsOn \"02\""}},
         {600, kiwaDownload(QStringLiteral("green_bar"), 4) +
                   QStringList{"SensorKind 1, 3", "SoundPreset 2", "TaskRun 0"}}},
        {{0, QStringList{"LinkOpen", "TaskBegin 0"} +
                 downloadOf(programCalls(QStringLiteral("twice_forward"))).mid(3)}},
    });
    const JournalPrograms programs = choiceOf(journal);
    QCOMPARE(programs.downloads, 3);
    QCOMPARE(programs.settings, 2);
    // TaskRun twice, TaskHalt, MotorsOff, MotorsOn and SoundPreset 2 make six. LinkOpen, ProbeA
    // and the sounds that confirm a download are not counted. The names list each kind once, in
    // the order it first appeared.
    QCOMPARE(programs.passedOver, 6);
    QCOMPARE(programs.passedOverNames,
             QStringList({"TaskRun", "TaskHalt", "MotorsOff", "MotorsOn", "SoundPreset"}));
    const QStringList loads = shown(programs);
    // Three downloads and two settings, in the order of the journal. The settings stand between
    // the downloads and are not gathered at one end.
    QCOMPARE(loads.size(), 5);
    QCOMPARE(loads[0], "MotorsPower(\"02\", 2, 3)");
    QVERIFY(loads[1].startsWith("1/0: MotorsForward(\"012\"), MotorsOn(\"012\")"));
    QVERIFY(loads[2].startsWith("4/0: SensorKind(0, 3)"));
    QCOMPARE(loads[3], "SensorKind(1, 3)");
    QVERIFY(loads[4].startsWith("0/0: MotorsForward(\"012\"), RepeatBlockBegin(2, 2)"));
    // A refusal names the journal's own line.
    const auto& square = std::get<JournalDownload>(programs.loads[1]).program;
    QCOMPARE(square.path, kPath);
    // The first MotorsForward in the journal is the first step of the square. indexOf() counts
    // from 0 and lines from 1, hence the 1 added below.
    const qsizetype firstStep =
        journal.split(QLatin1Char('\n'))
            .indexOf(QRegularExpression(QStringLiteral(R"(^\d+ call 19 MotorsForward.*)")));
    QCOMPARE(square.body.front().line, firstStep + 1);

    VirtualBrick fresh(plainScene(), 1);
    BrickDispatch dispatch(fresh.simulation());
    QStringList heard;
    // The observer is added before loading, so it hears every call the loading makes.
    dispatch.addCallObserver([&heard](const ReceivedCall& call) { heard << call.name; });
    loadJournalPrograms(dispatch, programs);
    const BrickEngine& engine = fresh.simulation().engine();
    QCOMPARE(labelOf(engine.storedTask(1, 0)), "QUADRAT");
    QCOMPARE(labelOf(engine.storedTask(4, 0)), "Stopp beim 4. grünen Balken");
    QCOMPARE(labelOf(engine.storedTask(0, 0)), "2 x VOR");
    QCOMPARE(engine.brick().motors()[0].power, 3);
    // The journal sets the power of motors 0 and 2 only, so motor 1 keeps the 7 a new brick has.
    QCOMPARE(engine.brick().motors()[1].power, 7);
    QCOMPARE(engine.brick().sensors()[1].kind, SensorKind::Light);
    // The journal contains TaskRun twice, but loading must not set the vehicle in motion.
    QVERIFY(!engine.runningProgram());
    // Each download in its frame (link, slot, TaskBegin, body, TaskEnd) and each setting: nothing
    // that starts, stops or sounds.
    qsizetype made = programs.settings;
    for (const JournalPrograms::Load& load : programs.loads) {
        if (const auto* download = std::get_if<JournalDownload>(&load)) {
            // The four are link, slot, TaskBegin and TaskEnd: a body of 10 calls makes 14. A
            // setting is one call and is already counted at the start.
            made += static_cast<qsizetype>(download->program.body.size()) + 4;
        }
    }
    QCOMPARE(heard.size(), made);
    for (const char* neverMade : {"TaskRun", "TaskHalt", "SoundPreset"}) {
        QVERIFY2(!heard.contains(neverMade), neverMade);
    }
}

void tst_JournalPrograms::choiceFollowsTheBrick_data() {
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("loads");
    QTest::addColumn<QStringList>("passedOver");
    // MotorsOff "7" ends the definition, so the MotorsOn before it is lost and the MotorsOff "0"
    // after it is carried out at once. The refused call itself is not counted, which leaves two.
    QTest::newRow("a refused step discards its definition")
        << QStringList{"TaskBegin 0", "MotorsOn \"0\"", "MotorsOff \"7\"", "MotorsOff \"0\"",
                       "TaskEnd"}
        << QStringList{} << QStringList{"MotorsOn", "MotorsOff"};
    // TaskEnd is refused because the loop is still open, so both steps recorded so far count as
    // passed over.
    QTest::newRow("a block left open discards its definition")
        << QStringList{"TaskBegin 0", "RepeatBlockBegin 2, 2", "MotorsOn \"0\"", "TaskEnd"}
        << QStringList{} << QStringList{"RepeatBlockBegin", "MotorsOn"};
    QTest::newRow("a second TaskBegin discards the first definition")
        << QStringList{"TaskBegin 0", "MotorsOn \"0\"", "TaskBegin 3", "MotorsOff \"0\"", "TaskEnd"}
        << QStringList{"0/3: MotorsOff(\"0\")"} << QStringList{"MotorsOn"};
    // ProgramSlot is carried out at once even inside a definition. It does not become a step, and
    // the program goes to slot 2 instead of slot 1.
    QTest::newRow("TaskEnd stores in the slot selected then")
        << QStringList{"ProgramSlot 1", "TaskBegin 0", "MotorsOn \"0\"", "ProgramSlot 2", "TaskEnd"}
        << QStringList{"2/0: MotorsOn(\"0\")"} << QStringList{};
    // SensorKind was recorded inside the task, so it stays part of the download and does not
    // become a setting. The refused MotorsPower appears neither among the loads nor among the
    // calls passed over.
    QTest::newRow("settings made at once are loaded, in order, the refused one not")
        << QStringList{"SensorScaling 0, 4, 0", "TaskBegin 0",
                       "SensorKind 0, 1",       "TaskEnd",
                       "AuxiliarySetting 2, 4", "MotorsPower \"1\", 2, 9"}
        << QStringList{"SensorScaling(0, 4, 0)", "0/0: SensorKind(0, 1)", "AuxiliarySetting(2, 4)"}
        << QStringList{};
    // Of three equal sounds only the second follows TaskEnd directly; the first and third are
    // passed over. BatteryLevel merely asks and is not counted.
    QTest::newRow("only the sound right after TaskEnd confirms the download")
        << QStringList{"SoundPreset 5", "TaskBegin 0",   "PauseFor 2, 1",          "TaskEnd",
                       "SoundPreset 5", "SoundPreset 5", "VariableAssign 1, 2, 3", "EmergencyStop",
                       "BatteryLevel"}
        << QStringList{"0/0: PauseFor(2, 1)"}
        << QStringList{"SoundPreset", "SoundPreset", "VariableAssign", "EmergencyStop"};
    QTest::newRow("a journal without a download loads nothing")
        << QStringList{"LinkOpen", "ProbeA", "MotorsOn \"02\"", "TaskRun 0"} << QStringList{}
        << QStringList{"MotorsOn", "TaskRun"};
}

void tst_JournalPrograms::choiceFollowsTheBrick() {
    QFETCH(QStringList, calls);
    QFETCH(QStringList, loads);
    QFETCH(QStringList, passedOver);
    const JournalPrograms programs = choiceOf(journalOf({{{0, calls}}}));
    QCOMPARE(shown(programs), loads);
    // The count includes repetitions, so it is compared before the duplicates are removed for the
    // list of names.
    QCOMPARE(programs.passedOver, passedOver.size());
    passedOver.removeDuplicates();
    QCOMPARE(programs.passedOverNames, passedOver);
}

void tst_JournalPrograms::answerNoBrickGivesIsRefused_data() {
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("message");
    // The brick refuses slot 5, so an answer of true cannot come from it. The valid first line
    // shows that the message counts lines and does not always say 1.
    QTest::newRow("a slot the brick does not have")
        << "0 call 22 LinkOpen() -> true\n0 call 48 ProgramSlot(5) -> true\n"
        << "stunde.txt, Zeile 2: ProgramSlot(5) hat der Baustein nie angenommen";
    QTest::newRow("a task without its number")
        << "0 call 39 TaskBegin() -> true\n"
        << "stunde.txt, Zeile 1: TaskBegin() hat der Baustein nie angenommen";
}

void tst_JournalPrograms::answerNoBrickGivesIsRefused() {
    QFETCH(QString, journal);
    QFETCH(QString, message);
    try {
        // The result is dropped because the call has to throw. Reaching the next line is the
        // failure.
        choiceOf(journal);
        QFAIL("the journal was taken");
    } catch (const spirit::ReadableError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void tst_JournalPrograms::summaryTellsLoadedAndPassedOver_data() {
    QTest::addColumn<QList<int>>("slotNumbers");
    QTest::addColumn<int>("settings");
    QTest::addColumn<QStringList>("passedOver");
    QTest::addColumn<QString>("summary");
    QTest::newRow("one program, nothing passed over")
        << QList<int>{2} << 0 << QStringList{}
        << "Aus dem Journal geladen: Programmplatz 2; übergangen: nichts";
    // Slot 1 is loaded twice but named once. One setting and one call ask for the singular, "1
    // Einstellung" and "1 Aufruf".
    QTest::newRow("a slot loaded twice is named once, one of each")
        << QList<int>{1, 3, 1} << 1 << QStringList{"TaskRun"}
        << "Aus dem Journal geladen: Programmplatz 1, 3, 1 Einstellung; übergangen: 1 Aufruf "
           "(TaskRun)";
    // Six calls of four kinds: the number counts every call, while only the first three kinds are
    // named and "…" stands for the rest.
    QTest::newRow("more than three kinds passed over")
        << QList<int>{4} << 2
        << QStringList{"TaskRun", "MotorsOn", "TaskRun", "TaskHalt", "SoundTone", "MotorsOn"}
        << "Aus dem Journal geladen: Programmplatz 4, 2 Einstellungen; übergangen: 6 Aufrufe "
           "(TaskRun, MotorsOn, TaskHalt, …)";
}

void tst_JournalPrograms::summaryTellsLoadedAndPassedOver() {
    QFETCH(QList<int>, slotNumbers);
    QFETCH(int, settings);
    QFETCH(QStringList, passedOver);
    QFETCH(QString, summary);
    QStringList calls;
    // The shortest download that can be stored in each slot: a pause as its only step.
    for (const int slot : slotNumbers) {
        calls << QStringLiteral("ProgramSlot %1").arg(slot) << "TaskBegin 0"
              << "PauseFor 2, 1"
              << "TaskEnd";
    }
    for (int i = 0; i < settings; ++i) calls << "AuxiliarySetting 2, 0";
    for (const QString& name : passedOver) {
        // Gives each name arguments the brick takes: a motor list for the Motors calls, pitch and
        // length for SoundTone, 0 for the others. A refused call would not be counted, and the
        // number in the summary would be too low.
        calls << (name == u"SoundTone"         ? QStringLiteral("SoundTone 440, 1")
                  : name.startsWith(u"Motors") ? name + QStringLiteral(" \"0\"")
                                               : name + QStringLiteral(" 0"));
    }
    QCOMPARE(journalSummary(choiceOf(journalOf({{{0, calls}}}))), summary);
}

QTEST_GUILESS_MAIN(tst_JournalPrograms)
#include "tst_journalprograms.moc"
