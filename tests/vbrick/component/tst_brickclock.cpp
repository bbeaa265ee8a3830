// The clock that moves brick time with the wall clock and a speed, counted in quarters.
#include <QtTest>

#include "BrickTestSupport.h"
#include "ReadableError.h"
#include "component/BrickClock.h"

using vbrick::BrickClock;
using vbrick::Simulation;

// Most tests call tick() with made-up wall times, so their results do not depend on the machine's
// speed; the last two start the real timer and wait in the event loop.
class tst_BrickClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void speedFactors_data();
    void speedFactors();
    void unknownSpeed_data();
    void unknownSpeed();
    void factorsReadAsWritten_data();
    void factorsReadAsWritten();
    void timerFollowsTheWallClock();
    void slowsDownWhileNothingMoves();

private:
    // Declared before the clock, which works on this simulation, so that the clock is destroyed
    // first; cleanup() keeps the same order.
    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<BrickClock> clock_;
};

void tst_BrickClock::init() {
    simulation_ = std::make_unique<Simulation>(plainScene(), 1);
    clock_ = std::make_unique<BrickClock>(*simulation_);
}

void tst_BrickClock::cleanup() {
    clock_.reset();
    simulation_.reset();
}

// The expected time is the sum of the ticks, each cut to 100 ms, times the quarters, divided by 4
// and rounded down at the end.
void tst_BrickClock::speedFactors_data() {
    QTest::addColumn<int>("quarters");
    QTest::addColumn<QList<int>>("wallTicks");
    QTest::addColumn<int>("brickMs");
    QTest::newRow("1x follows the wall clock") << 4 << QList<int>{10, 10, 11} << 31;
    QTest::newRow("2x") << 8 << QList<int>{10, 10} << 40;
    QTest::newRow("5x") << 20 << QList<int>{10} << 50;
    QTest::newRow("10x") << 40 << QList<int>{10, 9} << 190;
    QTest::newRow("paused") << 0 << QList<int>{10, 10} << 0;
    QTest::newRow("1/4x: a brick ms per four wall ms") << 1 << QList<int>{10, 10} << 5;
    // 7 wall ms make 7 quarters: one whole brick ms, with three quarters left over. Rounding at
    // each tick would give 0.
    QTest::newRow("1/4x carries the fraction from tick to tick")
        << 1 << QList<int>{1, 1, 1, 1, 3} << 1;
    QTest::newRow("1/4x owes nothing for three wall ms") << 1 << QList<int>{3} << 0;
    // 16 wall ms halved are 8; rounding each tick by itself would give 5 + 2 + 0 = 7.
    QTest::newRow("1/2x") << 2 << QList<int>{10, 5, 1} << 8;
    QTest::newRow("a stalled loop's backlog beyond 100 ms is dropped")
        << 4 << QList<int>{2000} << 100;
    QTest::newRow("a late tick loses nothing") << 4 << QList<int>{33, 95, 33} << 161;
    // (100 + 10) x 2 = 220. A cap applied after the factor would give 100 + 20 = 120.
    QTest::newRow("the cap is on wall time, before the factor") << 8 << QList<int>{2000, 10} << 220;
    QTest::newRow("1/2x after a stall") << 2 << QList<int>{2000} << 50;
}

void tst_BrickClock::speedFactors() {
    QFETCH(int, quarters);
    QFETCH(QList<int>, wallTicks);
    QFETCH(int, brickMs);
    clock_->setSpeed(quarters);
    QCOMPARE(clock_->speed(), quarters);
    QSignalSpy advanced(clock_.get(), &BrickClock::advanced);
    for (const int wallMs : wallTicks) clock_->tick(wallMs);
    QCOMPARE(simulation_->nowMs(), std::int64_t{brickMs});
    // The signal carries the brick time reached, not the step. Rows that stay at 0 are left out,
    // since last() needs at least one recorded signal.
    if (brickMs > 0) QCOMPARE(advanced.last().at(0).toLongLong(), qint64{brickMs});
}

void tst_BrickClock::unknownSpeed_data() {
    QTest::addColumn<int>("quarters");
    QTest::newRow("3 quarters") << 3;
    QTest::newRow("negative") << -1;
    QTest::newRow("10 quarters, between 2x and 5x") << 10;
    QTest::newRow("20x") << 80;
}

// A refused speed throws and leaves the clock at the speed it had, here the one it starts with.
void tst_BrickClock::unknownSpeed() {
    QFETCH(int, quarters);
    QVERIFY_THROWS_EXCEPTION(spirit::ReadableError, clock_->setSpeed(quarters));
    QCOMPARE(clock_->speed(), BrickClock::kRealTime);
}

// KIWA_BRICK_SPEED is read as factorText() writes it, and its whole factors as they always were.
void tst_BrickClock::factorsReadAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("quarters");
    QTest::newRow("pause") << "0" << 0;
    QTest::newRow("a quarter") << "1/4" << 1;
    QTest::newRow("a half") << "1/2" << 2;
    QTest::newRow("real time") << "1" << 4;
    QTest::newRow("2") << "2" << 8;
    QTest::newRow("5") << "5" << 20;
    QTest::newRow("10") << "10" << 40;
    // Equal in value to 1/2, but the spelling counts: a factor is accepted as factorText() writes
    // it.
    QTest::newRow("a half in quarters") << "2/4" << -1;
    QTest::newRow("a decimal") << "0.5" << -1;
    QTest::newRow("a factor the clock lacks") << "3" << -1;
    // 40 is the number of quarters for 10x; read as a factor it would mean 160 quarters, which the
    // clock does not offer.
    QTest::newRow("quarters instead of the factor") << "40" << -1;
}

void tst_BrickClock::factorsReadAsWritten() {
    QFETCH(QString, text);
    QFETCH(int, quarters);
    const std::optional<int> read = BrickClock::speedOfFactor(text);
    if (quarters < 0) {
        QVERIFY(!read);
        return;
    }
    QCOMPARE(read, std::optional<int>(quarters));
    QCOMPARE(BrickClock::factorText(quarters), text);
}

void tst_BrickClock::timerFollowsTheWallClock() {
    QElapsedTimer wall;
    // Started before the clock, so the wall time measured covers all the time the clock can have
    // counted.
    wall.start();
    clock_->start();
    QTRY_VERIFY(simulation_->nowMs() >= 100);
    // Brick time never runs ahead of the wall clock at 1x.
    QVERIFY(simulation_->nowMs() <= wall.elapsed());
}

// Follows the clock from the busy pace to rest and back. A brick on which nothing moves lets it
// rest, a running motor wakes it, and speed 0 makes it rest even with the motor on.
void tst_BrickClock::slowsDownWhileNothingMoves() {
    clock_->start();
    QVERIFY(!clock_->resting());
    QTRY_VERIFY(clock_->resting());
    // A tick at the resting pace makes up its whole interval, unlike the busy pace's cap.
    const std::int64_t before = simulation_->nowMs();
    // Far longer than any resting interval, so the cap decides the result. No event loop runs
    // between reading the time and this tick, so the timer cannot add to the difference.
    clock_->tick(10'000);
    QCOMPARE(simulation_->nowMs() - before, std::int64_t{2 * BrickClock::kLongestRestMs});

    simulation_->engine().act(spirit::Op::MotorsOn, "02", {});
    // The motor was switched on at the engine directly; catchUp() lets the clock take notice at
    // once instead of at its next slow tick.
    clock_->catchUp();
    QVERIFY(!clock_->resting());
    clock_->setSpeed(0);
    QVERIFY2(clock_->resting(), "a paused brick changes nothing");
    // The motor is still on, so leaving the pause brings back the busy pace.
    clock_->setSpeed(BrickClock::kRealTime);
    QVERIFY(!clock_->resting());
}

QTEST_GUILESS_MAIN(tst_BrickClock)
#include "tst_brickclock.moc"
