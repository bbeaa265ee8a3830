#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "sim/Simulation.h"
#include "ui/ProgramListing.h"
#include "world/BuiltInScenes.h"

using namespace vbrick;

namespace {

// "QUADRAT" as Kiwa records it: four sides of 2 s, each followed by a quarter turn of 1.1 s.
void recordSquare(BrickEngine& engine, std::int16_t slot) {
    engine.programSlot(slot);
    engine.taskBegin(0);
    engine.act(Op::MotorsForward, "012", {});
    engine.act(Op::MotorsOn, "012", {});
    engine.act(Op::RepeatBlockBegin, {2, 4});
    engine.act(Op::PauseFor, {2, 200});
    engine.act(Op::MotorsFlip, "2", {});
    engine.act(Op::PauseFor, {2, 110});
    engine.act(Op::MotorsFlip, "2", {});
    engine.act(Op::RepeatBlockEnd, {});
    engine.act(Op::MotorsOff, "012", {});
    engine.taskEnd();
}

}  // namespace

class tst_ProgramListing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listsEveryStepIndentedByDepth();
    void highlightsTheRunningStep_data();
    void highlightsTheRunningStep();
    void followsTheSlotAndItsRecording_data();
    void followsTheSlotAndItsRecording();

private:
    QStringList rows() const;

    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<ProgramListing> listing_;
};

void tst_ProgramListing::init() {
    simulation_ = std::make_unique<Simulation>(loadBuiltInScene(BuiltInScene::Arena), 7);
    recordSquare(simulation_->engine(), 1);
    listing_ = std::make_unique<ProgramListing>(simulation_->engine());
}

QStringList tst_ProgramListing::rows() const {
    const auto* steps = listing_->findChild<QListWidget*>(QStringLiteral("programSteps"));
    QStringList texts;
    for (int i = 0; i < steps->count(); ++i) texts << steps->item(i)->text();
    return texts;
}

void tst_ProgramListing::listsEveryStepIndentedByDepth() {
    const QStringList expected{
        "Motoren 0, 1, 2 vorwärts", "Motoren 0, 1, 2 an",   "Wiederhole 4 mal",
        "    Warte 2,00 s",         "    Motor 2 umkehren", "    Warte 1,10 s",
        "    Motor 2 umkehren",     "Ende Wiederhole",      "Motoren 0, 1, 2 aus",
    };
    QCOMPARE(rows(), expected);
    QCOMPARE(listing_->highlightedRow(), -1);
}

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
    QTest::newRow("motors off at the end") << 12416 << 8;
    QTest::newRow("nothing once the program ended") << 12417 << -1;
}

void tst_ProgramListing::highlightsTheRunningStep() {
    QFETCH(int, ms);
    QFETCH(int, row);
    QVERIFY(simulation_->engine().taskRun(0));
    // In steps, as the brick clock moves it, the listing following along.
    for (int done = 0; done < ms;) {
        const int step = std::min(250, ms - done);
        simulation_->advance(step);
        done += step;
        listing_->refresh();
    }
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
    QTest::newRow("a slot recorded anew with as many steps")
        << 1 << true
        << QStringList{"Motoren 0, 2 rückwärts", "Motoren 0, 2 an",      "Wiederhole endlos",
                       "    Warte 0,50 s",       "    Motor 0 umkehren", "    Warte 0,50 s",
                       "    Motor 0 umkehren",   "Ende Wiederhole",      "Motoren 0, 2 aus"}
        << "Programmplatz 1: 9 Schritte";
}

void tst_ProgramListing::followsTheSlotAndItsRecording() {
    QFETCH(int, slot);
    QFETCH(bool, recordAnew);
    QFETCH(QStringList, expected);
    QFETCH(QString, title);
    BrickEngine& engine = simulation_->engine();
    engine.programSlot(static_cast<std::int16_t>(slot));
    if (recordAnew) {
        engine.taskBegin(0);
        engine.act(Op::MotorsBackward, "02", {});
        engine.act(Op::MotorsOn, "02", {});
        engine.act(Op::RepeatBlockBegin, {2, 0});
        engine.act(Op::PauseFor, {2, 50});
        engine.act(Op::MotorsFlip, "0", {});
        engine.act(Op::PauseFor, {2, 50});
        engine.act(Op::MotorsFlip, "0", {});
        engine.act(Op::RepeatBlockEnd, {});
        engine.act(Op::MotorsOff, "02", {});
        engine.taskEnd();
    }
    QVERIFY(listing_->refresh());
    QCOMPARE(rows(), expected);
    QCOMPARE(listing_->findChild<QLabel*>(QStringLiteral("programTitle"))->text(), title);
}

QTEST_MAIN(tst_ProgramListing)
#include "tst_programlisting.moc"
