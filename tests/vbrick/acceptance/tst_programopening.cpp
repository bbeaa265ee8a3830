// A pupil's own program opened in the brick window, beside Kiwa: it reaches the brick as Kiwa's
// downloads do, and the window's Start and Stopp make the calls of Kiwa's START and STOP, all in
// the brick's journal. A file that cannot be used leaves the slot as it was.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <array>
#include <memory>

#include "BrickForm.h"
#include "ProgramFiles.h"
#include "component/Download.h"
#include "ui/ProgramDialog.h"
#include "ui/Warning.h"
#include "world/ProgramScenes.h"

namespace {

// Gives "-" when the stored task matches no ready-made program, so a failed comparison shows a
// readable text instead of dereferencing null.
QString labelOf(const vbrick::Task& task) {
    const vbrick::ReadyMadeProgram* program = vbrick::recogniseProgram(task);
    return program ? program->label : QStringLiteral("-");
}

// QVERIFY and QCOMPARE return from this helper alone: a failed write marks the test as failed, but
// the calling test runs on. The file is closed on return, so its bytes are on disk before the
// window opens it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Ends the test run when the program is missing: QVERIFY needs a function returning void, and an
// empty array would let a test go on with a file that holds no calls.
QByteArray programBytes(const QString& name) {
    QFile file(QStringLiteral(KIWA_PROGRAMS_DIR "/") + name + QStringLiteral(".calls"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("no program %s", qPrintable(name));
    return file.readAll();
}

}  // namespace

// Each test gets a new form with a brick, a temporary folder and a journal of its own. The tests
// use the journal as the measure: they let Kiwa make its calls, take those lines with
// newJournalLines(), do the same through the brick window and compare the two lists. Warnings are
// caught in warnings_ instead of being shown, so a test can check that there was none, or which
// one came.
class tst_ProgramOpening : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openedFileIsDownloadedAsKiwaDoes_data();
    void openedFileIsDownloadedAsKiwaDoes();
    void startAndStopMakeKiwasCalls();
    void startAndStopSayWhyTheyCannot_data();
    void startAndStopSayWhyTheyCannot();
    void refusedFileKeepsTheSlot_data();
    void refusedFileKeepsTheSlot();
    void journalLoadsItsProgramsAndSettings();
    void dialogOffersTheSelectedSlot();

private:
    // The journal's lines written since the last look, without their brick time.
    QStringList newJournalLines();
    // The name must belong to a label in the window: the result of findChild is used without a
    // null check.
    QString text(const QString& name) const { return window().findChild<QLabel*>(name)->text(); }
    QToolButton* button(const QString& name) const {
        return window().findChild<QToolButton*>(name);
    }
    vbrick::BrickWindow& window() const { return form_->brickWindow(); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<BrickForm> form_;
    QStringList warnings_;
    // How many non-empty journal lines earlier looks have taken; it has to go back to 0 with each
    // new journal.
    qsizetype journalSeen_ = 0;
};

void tst_ProgramOpening::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    // Set before the form is made, so that everything the form creates already finds the path of
    // this test's journal.
    qputenv("KIWA_BRICK_JOURNAL", folder_->filePath(QStringLiteral("journal.txt")).toUtf8());
    form_ = std::make_unique<BrickForm>(1);
    journalSeen_ = 0;
    warnings_.clear();
    // The lambda captures this fixture, which is why cleanup() takes the redirection back.
    vbrick::Warning::redirect([this](const QString& warning) { warnings_ << warning; });
    // "Verbindung?" unlocks Kiwa's program labels.
    window();
    form_->click(form_->form().Button1);
    // Drops the lines written while connecting, so a test's first look holds just the calls the
    // test itself caused.
    newJournalLines();
}

void tst_ProgramOpening::cleanup() {
    vbrick::Warning::redirect({});
    form_.reset();
    qunsetenv("KIWA_BRICK_JOURNAL");
}

// Reads the whole journal at each look and returns the part after the lines already taken. A look
// therefore uses lines up: a test that wants to compare one action must first take away what came
// before it.
QStringList tst_ProgramOpening::newJournalLines() {
    QFile journal(folder_->filePath(QStringLiteral("journal.txt")));
    // A journal that cannot be opened counts as no new lines and leaves journalSeen_ as it was.
    if (!journal.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(journal.readAll()).split('\n', Qt::SkipEmptyParts);
    // std::exchange hands mid() the old count while storing the new one. With 5 lines seen and 8
    // in the file, mid(5) leaves the last three and journalSeen_ becomes 8.
    lines = lines.mid(std::exchange(journalSeen_, lines.size()));
    // Two runs of the same calls happen at different brick times, so the leading number has to go
    // before they can be compared: "1200 call 14 TaskRun(0) -> true" becomes "call 14 TaskRun(0)
    // -> true".
    lines.replaceInStrings(QRegularExpression(QStringLiteral("^\\d+ ")), QString());
    return lines;
}

// A row names the label clicked in Kiwa, the file with the same program, the slot which that
// label's download selects, and the label text by which the stored task is recognised.
void tst_ProgramOpening::openedFileIsDownloadedAsKiwaDoes_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("readyMade");
    QTest::newRow("QUADRAT into slot 1") << "Label13"
                                         << "square" << 1 << "QUADRAT";
    QTest::newRow("blocks within blocks into slot 2")
        << "Label14"
        << "obstacle" << 2 << "BIS HINDERNIS FAHREN (5 x)";
    QTest::newRow("green bars into slot 4") << "Label20"
                                            << "green_bar" << 4 << "Stopp beim 4. grünen Balken";
}

// Kiwa downloads first and its journal lines become the expectation; then a copy of the same
// program is opened through the window into the same slot and must leave the same lines, in the
// same order and with the same answers.
void tst_ProgramOpening::openedFileIsDownloadedAsKiwaDoes() {
    QFETCH(QString, label);
    QFETCH(QString, program);
    QFETCH(int, slot);
    QFETCH(QString, readyMade);
    form_->click(form_->form().findChild<TLabel*>(label));
    const QStringList kiwas = newJournalLines();
    // Proves that the expectation is a real download into the row's slot. Without it, two empty
    // lists would also compare equal below.
    QVERIFY2(kiwas.contains(QStringLiteral("call 48 ProgramSlot(%1) -> true").arg(slot)),
             qPrintable(kiwas.join('\n')));

    // Named by the pupil, not after the ready-made program it copies.
    const QString file = program + QStringLiteral("-kopie.txt");
    writeFile(folder_->filePath(file), programBytes(program));
    QVERIFY(window().openProgram(folder_->filePath(file), static_cast<std::int16_t>(slot)));
    QCOMPARE(newJournalLines(), kiwas);
    QVERIFY(warnings_.isEmpty());

    const vbrick::Task& stored = form_->engine().storedTask(slot, 0);
    QCOMPARE(labelOf(stored), readyMade);
    // The frame of the download is not stored as steps: the task holds as many entries as the
    // program has calls.
    QCOMPARE(stored.size(), programCalls(program).size());
    QVERIFY(!form_->engine().runningProgram());
    // The labels are read after a refresh, so that they show the slot as the download left it.
    window().refresh();
    // For the first row this reads "Programmplatz 1: square-kopie.txt, 9 Schritte". The file's
    // name wins although the stored task is recognised as QUADRAT.
    QCOMPARE(
        text(QStringLiteral("programTitle")),
        QStringLiteral("Programmplatz %1: %2, %3 Schritte").arg(slot).arg(file).arg(stored.size()));
    QCOMPARE(text(QStringLiteral("programName")), file);
    QCOMPARE(text(QStringLiteral("programOpenedLine")),
             QStringLiteral("„%1“ ist in Programmplatz %2 geladen.").arg(file).arg(slot));

    // Kiwa's download of it again gives the slot back its label.
    form_->click(form_->form().findChild<TLabel*>(label));
    window().refresh();
    QCOMPARE(text(QStringLiteral("programName")), readyMade);
}

// Records what START and STOP write, then presses the window's two buttons and expects the same
// lines. STOP leaves no program running, so the window's Start begins from a stopped brick as
// Kiwa's did.
void tst_ProgramOpening::startAndStopMakeKiwasCalls() {
    form_->load(form_->form().Label13);
    // Takes the download's lines away, or they would be counted among START's.
    newJournalLines();
    std::array<QStringList, 2> kiwas;
    form_->click(form_->form().Label12);
    kiwas[0] = newJournalLines();
    form_->click(form_->form().Label17);
    kiwas[1] = newJournalLines();
    // START's call with the task it starts; STOP's halt and the motors switched off.
    for (const auto& [calls, made] :
         {std::pair{kiwas[0], QStringList{"call 14 TaskRun(0) -> true"}},
          std::pair{kiwas[1], QStringList{"call 15 TaskHalt(0) -> true",
                                          "call 18 MotorsOff(\"012\") -> true"}}}) {
        // Checks the recorded lists for the calls that matter before they serve as expectation, so
        // the comparisons below cannot pass on lists that lack them.
        for (const QString& call : made)
            QVERIFY2(calls.contains(call), qPrintable(calls.join('\n')));
    }

    // The buttons are enabled or disabled according to the slot and the brick, so the window must
    // take in the loaded program before Start is pressed.
    window().refresh();
    QTest::mouseClick(button(QStringLiteral("startProgram")), Qt::LeftButton);
    QCOMPARE(newJournalLines(), kiwas[0]);
    QVERIFY(form_->engine().runningProgram());
    QTest::mouseClick(button(QStringLiteral("stopProgram")), Qt::LeftButton);
    QCOMPARE(newJournalLines(), kiwas[1]);
    QVERIFY(!form_->engine().runningProgram());
    QVERIFY(warnings_.isEmpty());
}

// The row "switched off" has a program loaded, so an empty slot cannot be the reason for its
// refusal. Slot 0 appears in the tool tip when nothing was loaded, slot 1 after Label13.
void tst_ProgramOpening::startAndStopSayWhyTheyCannot_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<bool>("startable");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("empty slot") << false << true << false
                                << "Programmplatz 0 ist leer: erst ein Programm laden.";
    QTest::newRow("switched off") << true << false << false
                                  << "Der Baustein ist ausgeschaltet: erst „eingeschaltet“ "
                                     "anhaken.";
    QTest::newRow("program in the slot")
        << true << true << true << "Startet das Programm in Programmplatz 1, wie START in Kiwa";
}

void tst_ProgramOpening::startAndStopSayWhyTheyCannot() {
    QFETCH(bool, loaded);
    QFETCH(bool, switchedOn);
    QFETCH(bool, startable);
    QFETCH(QString, toolTip);
    // Loading comes before the switch is set, so the download meets the brick as init() left it.
    if (loaded) form_->load(form_->form().Label13);
    form_->simulation().engine().setSwitchedOn(switchedOn);
    window().refresh();
    QCOMPARE(button(QStringLiteral("startProgram"))->isEnabled(), startable);
    QCOMPARE(button(QStringLiteral("stopProgram"))->isEnabled(), startable);
    QCOMPARE(button(QStringLiteral("startProgram"))->toolTip(), "Start: " + toolTip);
    // Opening a file depends on the switch but not on the slot: in the row "empty slot" Start is
    // disabled while this button is enabled.
    QCOMPARE(button(QStringLiteral("openProgram"))->isEnabled(), switchedOn);
    // Tab reaches what can be pressed.
    QCOMPARE(button(QStringLiteral("openProgram"))->focusPolicy(), Qt::StrongFocus);
}

// The message is the beginning of the warning after the folder's path. Where it stops at a colon,
// the reason that follows is left open.
void tst_ProgramOpening::refusedFileKeepsTheSlot_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    // A valid call followed by one long comment, so size is the one thing wrong with it: the first
    // line has 13 bytes, and 13 + 1048576 gives the 1048589 in the message.
    const QByteArray tooLarge =
        QByteArray("MotorsOn \"0\"\n") + QByteArray(vbrick::kMaxProgramBytes, '#');
    // Empty contents mean that no file is written at all.
    QTest::newRow("missing") << "fehlt.txt" << QByteArray() << "fehlt.txt: die Datei gibt es nicht";
    QTest::newRow("a folder") << "ordner" << QByteArray() << "ordner: keine gewöhnliche Datei";
    QTest::newRow("too large") << "gross.txt" << tooLarge
                               << "gross.txt: mit 1048589 Bytes zu groß für ein Programm "
                                  "(höchstens 1048576)";
    QTest::newRow("a line that is no call")
        << "wort.txt" << QByteArray("MotorsOn \"02\"\nFahreLos 3\n")
        << "wort.txt, Zeile 2: FahreLos ist kein Aufruf des Bausteins";
    QTest::newRow("a call the brick refuses")
        << "motor.txt" << QByteArray("MotorsOn \"02\"\n\nMotorsOff \"7\"\n")
        << "motor.txt, Zeile 3: MotorsOff(\"7\"):";
    // The warning names the line where the block was opened, not the end of the file where its
    // absence shows.
    QTest::newRow("a block left open")
        << "offen.txt" << QByteArray("MotorsOn \"0\"\nRepeatBlockBegin 2, 2\nMotorsOff \"0\"\n")
        << "offen.txt, Zeile 2: RepeatBlockBegin(2, 2) öffnet einen Block, der nicht "
           "geschlossen wird";
    // The download puts TaskBegin and TaskEnd around the program itself, so a TaskEnd among the
    // calls is refused.
    QTest::newRow("a TaskEnd of its own")
        << "ende.txt" << QByteArray("MotorsOn \"02\"\nTaskEnd\nMotorsOff \"02\"\n")
        << "ende.txt, Zeile 2: TaskEnd gehört nicht ins Programm";
    QTest::newRow("no call at all") << "leer.txt" << QByteArray("# nur ein Kommentar\n")
                                    << "leer.txt: Die Datei enthält keinen Aufruf des Bausteins";
    // The contents decide that this is a journal; the name ends in .txt like those of the plain
    // programs.
    QTest::newRow("a journal without a download")
        << "journal-ohne.txt" << QByteArray("0 call 22 LinkOpen() -> true\n")
        << "journal-ohne.txt: Im Journal hat Kiwa kein Programm in den Baustein geladen.";
    QTest::newRow("a journal's broken line")
        << "journal-kaputt.txt" << QByteArray("0 call 22 LinkOpen() -> true\n0 call 17 Mot\n")
        << "journal-kaputt.txt, Zeile 2:";
}

void tst_ProgramOpening::refusedFileKeepsTheSlot() {
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    const QString path = folder_->filePath(file);
    if (file == u"ordner") {
        QVERIFY(QDir().mkdir(path));
    } else if (!contents.isEmpty()) {
        writeFile(path, contents);
    }
    // Puts QUADRAT into slot 1, the slot the refused file is aimed at, so any change made by the
    // refusal would show there.
    form_->load(form_->form().Label13);

    QVERIFY(!window().openProgram(path, 1));
    // One refusal gives one warning, even where several lines of the file were read before the bad
    // one.
    QCOMPARE(warnings_.size(), 1);
    QVERIFY2(warnings_.front().startsWith(folder_->path() + '/' + message),
             qPrintable(warnings_.front()));
    QCOMPARE(labelOf(form_->engine().storedTask(1, 0)), "QUADRAT");
    // A refusal must not leave the brick between TaskBegin and TaskEnd, where later calls would be
    // recorded instead of carried out.
    QVERIFY(!form_->engine().recording());
    window().refresh();
    QCOMPARE(text(QStringLiteral("programTitle")), "Programmplatz 1: QUADRAT, 9 Schritte");
}

// Two sessions of Kiwa's: in the first a program goes into slot 2 with the motors' power set,
// is started and driven by hand; the second, on a brick started afresh, sets a light sensor and
// puts a program into slot 3.
void tst_ProgramOpening::journalLoadsItsProgramsAndSettings() {
    const QString path = folder_->filePath(QStringLiteral("stunde.log"));
    // The time falls back from 1500 to 5 where the second session begins. MotorsOn stands here
    // both inside a task, where it is a step of the program, and outside, where it was a drive by
    // hand.
    writeFile(path,
              "0 call 22 LinkOpen() -> true\n"
              "0 call 21 MotorsPower(\"02\", 2, 3) -> true\n"
              "0 call 48 ProgramSlot(2) -> true\n"
              "0 call 39 TaskBegin(0) -> true\n"
              "0 call 17 MotorsOn(\"02\") -> true\n"
              "0 call 59 PauseFor(2, 100) -> true\n"
              "0 call 18 MotorsOff(\"02\") -> true\n"
              "0 call 6 TaskEnd() -> 0\n"
              "0 call 24 SoundPreset(5) -> true\n"
              "1200 call 14 TaskRun(0) -> true\n"
              "1200 task run 2 0\n"
              "1201 pose 100.0 75.0 0.0\n"
              "1500 call 17 MotorsOn(\"0\") -> true\n"
              "5 call 22 LinkOpen() -> true\n"
              "5 call 42 SensorKind(1, 3) -> true\n"
              "5 call 48 ProgramSlot(3) -> true\n"
              "5 call 39 TaskBegin(0) -> true\n"
              "5 call 19 MotorsForward(\"02\") -> true\n"
              "5 call 6 TaskEnd() -> 0\n"
              "6 call 14 TaskRun(0) -> true\n");
    // The slot chosen in the dialog does not matter: the journal says where each goes.
    QVERIFY(window().openProgram(path, 0));
    QVERIFY(warnings_.isEmpty());
    const vbrick::BrickEngine& engine = form_->engine();
    // MotorsOn, PauseFor and MotorsOff; TaskBegin and TaskEnd are not steps.
    QCOMPARE(engine.storedTask(2, 0).size(), std::size_t{3});
    QCOMPARE(engine.storedTask(3, 0).size(), std::size_t{1});
    QVERIFY(engine.storedTask(0, 0).empty());
    // MotorsPower("02", 2, 3) reaches motors 0 and 2. Motor 1 is not named and stays at 7, and the
    // second session does not undo the first one's power.
    QCOMPARE(engine.brick().motors()[0].power, 3);
    QCOMPARE(engine.brick().motors()[1].power, 7);
    QCOMPARE(engine.brick().sensors()[1].kind, vbrick::SensorKind::Light);
    QVERIFY(!engine.runningProgram());
    // The MotorsOn made by hand at 1500 is left out, and the one inside the program is stored
    // without being run.
    QVERIFY(!engine.brick().motors()[0].on);
    window().refresh();
    // The two settings are MotorsPower and SensorKind, the three calls passed over are two TaskRun
    // and one MotorsOn. A name is listed once however often it occurs, and SoundPreset and
    // LinkOpen enter neither count.
    QCOMPARE(text(QStringLiteral("programOpenedLine")),
             "Aus dem Journal geladen: Programmplatz 2, 3, 2 Einstellungen; übergangen: 3 Aufrufe "
             "(TaskRun, MotorsOn)");
    // The slot loaded last is the one shown.
    QCOMPARE(text(QStringLiteral("programTitle")), "Programmplatz 3: eigenes Programm, 1 Schritt");
    // Searches the lines as well as the state: a program started and ended again would leave no
    // trace in runningProgram().
    const QStringList loaded = newJournalLines();
    QVERIFY2(!loaded.join('\n').contains("TaskRun"), qPrintable(loaded.join('\n')));
}

void tst_ProgramOpening::dialogOffersTheSelectedSlot() {
    const QString path = folder_->filePath(QStringLiteral("quadrat.txt"));
    writeFile(path, programBytes(QStringLiteral("square")));
    // 3 keeps the slot the dialog starts with, 2 changes it; both must come back from ask().
    for (const int chosen : {3, 2}) {
        vbrick::ProgramDialog dialog(nullptr, 3);
        auto* slotChoice =
            dialog.dialog().findChild<QComboBox*>(QStringLiteral("programDialogSlot"));
        QCOMPARE(slotChoice->currentText(), "3");
        // ask() blocks until the dialog is closed, so the choice is queued beforehand and runs
        // inside the dialog's own event loop. The captured references stay valid because ask()
        // returns within this scope.
        QTimer::singleShot(0, &dialog.dialog(), [&] {
            slotChoice->setCurrentIndex(chosen);
            dialog.dialog().selectFile(path);
            // QFileDialog makes accept() protected, while it is public in QDialog; the call is
            // virtual and still reaches the file dialog's version.
            static_cast<QDialog&>(dialog.dialog()).accept();
        });
        const std::optional<vbrick::ProgramChoice> choice = dialog.ask();
        QVERIFY(choice);
        QCOMPARE(choice->path, path);
        QCOMPARE(static_cast<int>(choice->slot), chosen);
    }
}

KIWA_TEST_MAIN(tst_ProgramOpening)
#include "tst_programopening.moc"
