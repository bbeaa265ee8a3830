// The chart's history: whether its picture still travels as brick time goes on.
#include <QTest>

#include "ui/ChartHistory.h"

using namespace vbrick;

class tst_ChartHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void moving_data();
    void moving();
};

// The rows probe both sides of a 20 s span: a level line begun 19.9 s ago still counts as moving,
// one begun 20 s ago does not. A motor start or a changed reading counts only while it is younger
// than that.
void tst_ChartHistory::moving_data() {
    QTest::addColumn<qint64>("lastMs");
    QTest::addColumn<bool>("light");              // a light sensor is set up from the start
    QTest::addColumn<qint64>("motorOnMs");        // -1: the motor stays off
    QTest::addColumn<qint64>("readingChangeMs");  // -1: the reading stays the same
    QTest::addColumn<bool>("moving");
    QTest::newRow("one sample") << qint64(0) << true << qint64(-1) << qint64(-1) << true;
    QTest::newRow("level, begun within the span")
        << qint64(19'900) << true << qint64(-1) << qint64(-1) << true;
    QTest::newRow("level across the whole span")
        << qint64(20'000) << true << qint64(-1) << qint64(-1) << false;
    // Only 5 s old and yet not moving: with no sensor set up and the motor off, the samples hold
    // nothing that could travel.
    QTest::newRow("blank, begun within the span")
        << qint64(5'000) << false << qint64(-1) << qint64(-1) << false;
    QTest::newRow("a motor went on 5 s ago")
        << qint64(30'000) << true << qint64(25'000) << qint64(-1) << true;
    QTest::newRow("a motor went on 20 s ago")
        << qint64(30'000) << true << qint64(10'000) << qint64(-1) << false;
    // The motor start at 1'000 is 59 s old by the end, so only the reading that changes in the
    // very last sample can make the picture move.
    QTest::newRow("a reading changed just now")
        << qint64(60'000) << true << qint64(1'000) << qint64(60'000) << true;
    QTest::newRow("a reading changed 20.1 s ago")
        << qint64(60'000) << true << qint64(-1) << qint64(39'900) << false;
}

void tst_ChartHistory::moving() {
    QFETCH(qint64, lastMs);
    QFETCH(bool, light);
    QFETCH(qint64, motorOnMs);
    QFETCH(qint64, readingChangeMs);
    QFETCH(bool, moving);
    ChartHistory history;
    // Both ends are included, so a lastMs of 0 records one sample and 19'900 records 200. The
    // times in the rows are multiples of 100, so that a sample falls exactly on each.
    for (qint64 ms = 0; ms <= lastMs; ms += 100) {
        ChartSample sample{ms, {}, {}};
        if (light) sample.sensors[0] = {SensorKind::Light, SensorMode::Percent, 40};
        if (readingChangeMs >= 0 && ms >= readingChangeMs) sample.sensors[0].reading = 55;
        sample.motors[0].on = motorOnMs >= 0 && ms >= motorOnMs;
        QVERIFY(history.record(sample));
    }
    QCOMPARE(history.moving(), moving);
}

QTEST_MAIN(tst_ChartHistory)
#include "tst_charthistory.moc"
