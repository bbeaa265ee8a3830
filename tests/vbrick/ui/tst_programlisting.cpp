/*
 * Checks the widget that lists the program in the engine's current slot: its rows, its title, the
 * highlighted row, the answer of refresh() and the pixels drawn. Each test function and data row
 * starts on a fresh simulation with the same program in slot 1 and a listing built on its engine.
 * The tests then change the engine or move the simulated clock and call refresh(), which brings
 * the listing up to date and tells whether anything changed. Child widgets are reached by object
 * name, and the German texts are compared character by character.
 */
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTest>
#include <memory>

#include "RecordProgram.h"
#include "sim/Simulation.h"
#include "ui/ProgramListing.h"
#include "world/BuiltInScenes.h"

using namespace vbrick;

// Qt Test runs each private slot as a test, takes the rows for a test from the slot of the same
// name ending in _data, and calls init() before every row.
class tst_ProgramListing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listsEveryStepIndentedByDepth();
    void highlightsTheRunningStep_data();
    void highlightsTheRunningStep();
    void followsTheSlotAndItsRecording_data();
    void followsTheSlotAndItsRecording();
    void namesTheProgram_data();
    void namesTheProgram();
    void refreshAnswersWhetherAnythingChanged();
    void drawsAsTheStyleAfterAChange_data();
    void drawsAsTheStyleAfterAChange();

private:
    QListWidget* steps() const;
    QStringList rows() const;

    // Members are destroyed in reverse order, so at the end the listing goes before the simulation
    // whose engine it reads.
    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<ProgramListing> listing_;
};

void tst_ProgramListing::init() {
    simulation_ = std::make_unique<Simulation>(loadBuiltInScene(BuiltInScene::Arena), 7);
    // "QUADRAT": four sides of 2 s, each followed by a quarter turn of 1.1 s.
    recordCalls(simulation_->engine(), 1, programText("square"));
    // Built after the recording, so the rows are there without a refresh() and the first refresh()
    // has nothing to report.
    listing_ = std::make_unique<ProgramListing>(simulation_->engine());
}

QListWidget* tst_ProgramListing::steps() const {
    return listing_->findChild<QListWidget*>(QStringLiteral("programSteps"));
}

QStringList tst_ProgramListing::rows() const {
    QStringList texts;
    for (int i = 0; i < steps()->count(); ++i) texts << steps()->item(i)->text();
    return texts;
}

void tst_ProgramListing::listsEveryStepIndentedByDepth() {
    // The indentation is part of the row's text, four spaces for a step inside the repeat block;
    // the closing row is back at the depth of the opening one.
    const QStringList expected{
        "Motoren 0, 1, 2 vorwärts", "Motoren 0, 1, 2 an",   "Wiederhole 4 mal",
        "    Warte 2,00 s",         "    Motor 2 umkehren", "    Warte 1,10 s",
        "    Motor 2 umkehren",     "Ende Wiederhole",      "Motoren 0, 1, 2 aus",
    };
    QCOMPARE(rows(), expected);
    // A program that is recorded but not running highlights no row, which is -1.
    QCOMPARE(listing_->highlightedRow(), -1);
}

// Rows count from 0. Three steps of 1 ms come first, so the first pause covers 4 to 2003 ms, the
// flip 2004 and the turn 2005 to 3104. Flip and block end follow, and the second side starts at 4
// + 3103 = 3107 ms.
void tst_ProgramListing::highlightsTheRunningStep_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("row");
    // Each step costs 1 ms, the pauses 2 s and 1.1 s; a side and its turn take 3103 ms.
    QTest::newRow("first step at the start") << 0 << 0;
    QTest::newRow("first step fills the first ms") << 1 << 0;
    QTest::newRow("motors on in the second ms") << 2 << 1;
    QTest::newRow("first side's pause after 4 ms") << 4 << 3;
    QTest::newRow("last ms of the first side") << 2003 << 3;
    QTest::newRow("flip before the first turn") << 2004 << 4;
    QTest::newRow("first turn") << 2500 << 5;
    QTest::newRow("second side") << 4000 << 3;
    QTest::newRow("fourth turn") << 12000 << 5;
    // The fourth side starts at 4 + 3 * 3103 = 9313 ms; 2000 + 1 + 1100 + 1 + 1 ms later, at
    // 12416, the last step has its single millisecond.
    QTest::newRow("motors off at the end") << 12416 << 8;
    QTest::newRow("nothing once the program ended") << 12417 << -1;
}

void tst_ProgramListing::highlightsTheRunningStep() {
    QFETCH(int, ms);
    QFETCH(int, row);
    QVERIFY(simulation_->engine().taskRun(0));
    // In steps, as the brick clock moves it, the listing following along.
    for (int done = 0; done < ms;) {
        // The last step is cut so that the clock stops exactly at ms: 2003 is eight steps of 250
        // and one of 3.
        const int step = std::min(250, ms - done);
        simulation_->advance(step);
        done += step;
        listing_->refresh();
    }
    // For 0 ms the loop does not run at all, and this call alone brings in the first step.
    listing_->refresh();
    QCOMPARE(listing_->highlightedRow(), row);
}

void tst_ProgramListing::followsTheSlotAndItsRecording_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("recordAnew");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("title");
    QTest::newRow("an empty slot lists nothing")
        << 2 << false << QStringList{} << "Programmplatz 2: kein Programm";
    // Nine steps again, as in the program from init(), so a listing that compared only the number
    // of steps would keep the old rows.
    QTest::newRow("a slot recorded anew with as many steps")
        << 1 << true
        << QStringList{"Motoren 0, 2 rückwärts", "Motoren 0, 2 an",      "Wiederhole endlos",
                       "    Warte 0,50 s",       "    Motor 0 umkehren", "    Warte 0,50 s",
                       "    Motor 0 umkehren",   "Ende Wiederhole",      "Motoren 0, 2 aus"}
        << "Programmplatz 1: eigenes Programm, 9 Schritte";
}

void tst_ProgramListing::followsTheSlotAndItsRecording() {
    QFETCH(int, slot);
    QFETCH(bool, recordAnew);
    QFETCH(QStringList, expected);
    QFETCH(QString, title);
    BrickEngine& engine = simulation_->engine();
    // The recording below names no slot; it goes into the one selected here.
    engine.programSlot(static_cast<std::int16_t>(slot));
    if (recordAnew) {
        engine.taskBegin(0);
        engine.act(Op::MotorsBackward, "02", {});
        engine.act(Op::MotorsOn, "02", {});
        // A count of 0 is listed as "endlos", where the 4 of the square gives "4 mal".
        engine.act(Op::RepeatBlockBegin, {2, 0});
        // The second number is in hundredths of a second: 50 is listed as "0,50 s".
        engine.act(Op::PauseFor, {2, 50});
        engine.act(Op::MotorsFlip, "0", {});
        engine.act(Op::PauseFor, {2, 50});
        engine.act(Op::MotorsFlip, "0", {});
        engine.act(Op::RepeatBlockEnd, {});
        engine.act(Op::MotorsOff, "02", {});
        engine.taskEnd();
    }
    // Both rows differ from the program listed since init(), so a change must be reported.
    QVERIFY(listing_->refresh());
    QCOMPARE(rows(), expected);
    QCOMPARE(listing_->findChild<QLabel*>(QStringLiteral("programTitle"))->text(), title);
}

void tst_ProgramListing::namesTheProgram_data() {
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("title");
    QTest::newRow("2 x VOR") << programText("twice_forward")
                             << "Programmplatz 3: 2 x VOR, 7 Schritte";
    QTest::newRow("QUADRAT") << programText("square") << "Programmplatz 3: QUADRAT, 9 Schritte";
    QTest::newRow("obstacle") << programText("obstacle")
                              << "Programmplatz 3: BIS HINDERNIS FAHREN (5 x), 22 Schritte";
    QTest::newRow("sheet") << programText("sheet")
                           << "Programmplatz 3: AUF BLATT FAHREN, 16 Schritte";
    QTest::newRow("track right") << programText("track_right")
                                 << "Programmplatz 3: AUF SPUR FAHREN (rechts herum), 17 Schritte";
    QTest::newRow("track either way")
        << programText("track_either_way")
        << "Programmplatz 3: AUF SPUR FAHREN (egal wie rum), 20 Schritte";
    QTest::newRow("two sensor track")
        << programText("two_sensor_track")
        << "Programmplatz 3: AUF SPUR FAHREN (2 Lichtsensoren), 32 Schritte";
    QTest::newRow("green bar") << programText("green_bar")
                               << "Programmplatz 3: Stopp beim 4. grünen Balken, 19 Schritte";
    // One changed argument is enough to lose the name, though the number of steps stays at 9.
    QTest::newRow("QUADRAT with a fifth side")
        << programText("square").replace("RepeatBlockBegin 2, 4", "RepeatBlockBegin 2, 5")
        << "Programmplatz 3: eigenes Programm, 9 Schritte";
    // A single step takes the singular "Schritt".
    QTest::newRow("a single step") << "MotorsOn \"0\""
                                   << "Programmplatz 3: eigenes Programm, 1 Schritt";
}

void tst_ProgramListing::namesTheProgram() {
    QFETCH(QString, calls);
    QFETCH(QString, title);
    // Recording into slot 3 also makes it the slot shown; the test does not select it separately.
    recordCalls(simulation_->engine(), 3, calls);
    QVERIFY(listing_->refresh());
    QCOMPARE(listing_->findChild<QLabel*>(QStringLiteral("programTitle"))->text(), title);
}

// The window asks every part at each frame; a listing that stays as it is says so.
void tst_ProgramListing::refreshAnswersWhetherAnythingChanged() {
    QVERIFY(!listing_->refresh());
    BrickEngine& engine = simulation_->engine();
    QVERIFY(engine.taskRun(0));
    // Starting the program moves the highlight from none to the first step, before any time has
    // passed.
    QVERIFY(listing_->refresh());
    QVERIFY(!listing_->refresh());
    simulation_->advance(100);
    // After 100 ms the three short steps are over and the highlight has gone from row 0 to the
    // pause in row 3.
    QVERIFY(listing_->refresh());
    // Half a second later the first side's pause still runs.
    simulation_->advance(500);
    QVERIFY(!listing_->refresh());
}

// What happens between the first drawing and the compared one; each value is one data row and one
// case of the switch.
enum class Change { NextStep, ProgramEnds, Narrower, NewProgram, BiggerFont, OtherStyle };

// A style with items of its own: their text centred.
class CentredItems : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style, a fixed base that does not depend on the
    // platform's own style.
    CentredItems() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The cast gives null for an option of another type; such calls, and controls other than
        // view items, go to the base style unchanged.
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        if (element != CE_ItemViewItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The option is const, so the alignment is changed in a copy.
        QStyleOptionViewItem centred = *item;
        centred.displayAlignment = Qt::AlignCenter;
        QProxyStyle::drawControl(element, &centred, painter, widget);
    }
};

void tst_ProgramListing::drawsAsTheStyleAfterAChange_data() {
    QTest::addColumn<Change>("change");
    QTest::newRow("the next step runs, the last one is plain again") << Change::NextStep;
    QTest::newRow("the program ends") << Change::ProgramEnds;
    QTest::newRow("a narrower list elides the rows") << Change::Narrower;
    QTest::newRow("another program in the slot") << Change::NewProgram;
    QTest::newRow("a bigger font") << Change::BiggerFont;
    QTest::newRow("a style that draws its items its own way") << Change::OtherStyle;
}

// The listing keeps each row's laid-out text; after a change it still shows what the style
// itself draws, and not a row kept from before.
void tst_ProgramListing::drawsAsTheStyleAfterAChange() {
    QFETCH(Change, change);
    CentredItems centredItems;
    listing_->resize(320, 240);
    listing_->show();
    QVERIFY(QTest::qWaitForWindowExposed(listing_.get()));
    BrickEngine& engine = simulation_->engine();
    QVERIFY(engine.taskRun(0));
    simulation_->advance(1000);
    listing_->refresh();
    // 1000 ms lies within the first pause, 4 to 2003 ms, so a highlighted row is on display before
    // the change.
    QCOMPARE(listing_->highlightedRow(), 3);
    // The picture is thrown away; grabbing it makes the list draw its rows once, so that there is
    // something kept which the change could leave outdated.
    steps()->grab();

    switch (change) {
        case Change::NextStep:
            simulation_->advance(1003);
            break;
        case Change::ProgramEnds:
            // At 13000 ms the program, over at 12417 ms, no longer highlights a row.
            simulation_->advance(12000);
            break;
        case Change::Narrower:
            listing_->resize(130, 240);
            break;
        case Change::NewProgram:
            recordCalls(engine, 1, programText("obstacle"));
            break;
        case Change::BiggerFont: {
            QFont font = steps()->font();
            font.setPointSizeF(font.pointSizeF() * 1.5);
            steps()->setFont(font);
            break;
        }
        case Change::OtherStyle:
            steps()->setStyle(&centredItems);
            break;
    }
    listing_->refresh();
    // Taken before the delegate is replaced, while the listing's own drawing is still in use.
    const QImage shown = steps()->grab().toImage();
    // The plain delegate draws through the style and serves as the reference for the same rows,
    // size and font. The view does not take ownership of a delegate, so the list is made its
    // parent.
    steps()->setItemDelegate(new QStyledItemDelegate(steps()));
    QCOMPARE(shown, steps()->grab().toImage());
    // A widget does not own its style, and centredItems ends with this function while the list
    // lives on in listing_; null puts the list back on the application's style.
    steps()->setStyle(nullptr);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(tst_ProgramListing)
#include "tst_programlisting.moc"
