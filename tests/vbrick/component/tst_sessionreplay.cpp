// A session of the brick replayed from its journal: the same scene and seed write the journal
// again, another seed or scene departs from it, and a moment reached by jumps back and forth is
// the moment a straight run reaches.
#include <QtTest>
#include <array>
#include <optional>

#include "RecordedSession.h"
#include "component/SessionReplay.h"
#include "world/BuiltInScenes.h"

using vbrick::BuiltInScene;
using vbrick::JournalSession;
using vbrick::SessionReplay;

namespace {

constexpr std::uint32_t kSeed = 1;

// Two minutes of the two-sensor line follower, whose turns follow the sensors' noise.
QString lineFollowerSession(std::int64_t endMs = 120'000) {
    QStringList download = downloadOf(programCalls(QStringLiteral("two_sensor_track")));
    download << QStringLiteral("TaskRun 0");
    return recordSession(vbrick::loadBuiltInScene(BuiltInScene::TwoSensorLine), kSeed,
                         {{250, download}}, endMs);
}

JournalSession onlySession(const QString& journal) {
    std::vector<JournalSession> sessions = vbrick::parseJournal(journal);
    if (sessions.size() != 1) qFatal("the journal holds %zu sessions", sessions.size());
    return std::move(sessions.front());
}

QStringList shown(const std::vector<vbrick::JournalLine>& lines) {
    QStringList texts;
    for (const auto& line : lines) texts << QString::number(line.ms) + QLatin1Char(' ') + line.text;
    return texts;
}

// What the brick window shows of a moment: the vehicle, the running step, the variables, the
// motors and sensors, and the chart's samples of the last 20 s, one every 33 ms.
struct Moment {
    std::int64_t ms = 0;
    vbrick::Pose pose;
    std::optional<std::array<int, 3>> running;
    std::array<std::int16_t, spirit::kVariableCount> variables{};
    QList<QList<int>> chart;

    bool operator==(const Moment&) const = default;
};

QList<int> sampleOf(const vbrick::Brick& brick) {
    QList<int> sample{static_cast<int>(brick.clockMs())};
    for (const auto& sensor : brick.sensors())
        sample << static_cast<int>(sensor.kind) << sensor.reading;
    for (const auto& motor : brick.motors()) sample << motor.on << motor.forward << motor.power;
    return sample;
}

Moment seekAndLook(SessionReplay& replay, std::int64_t ms) {
    Moment moment;
    replay.seek(
        ms, {20'000, 33, [&] { moment.chart << sampleOf(replay.simulation().engine().brick()); }});
    const vbrick::Simulation& simulation = replay.simulation();
    moment.ms = simulation.nowMs();
    moment.pose = simulation.world().pose();
    if (const auto at = simulation.engine().runningProgram()) {
        moment.running = std::array{at->slot, at->task, at->step};
    }
    moment.variables = simulation.engine().brick().variables();
    return moment;
}

}  // namespace

class tst_SessionReplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameSceneAndSeedWriteTheJournalAgain_data();
    void sameSceneAndSeedWriteTheJournalAgain();
    void anotherSceneOrSeedDeparts_data();
    void anotherSceneOrSeedDeparts();
    void jumpsReachTheMomentOfAStraightRun();
};

void tst_SessionReplay::sameSceneAndSeedWriteTheJournalAgain_data() {
    QTest::addColumn<QString>("journal");
    QTest::addColumn<BuiltInScene>("scene");

    QTest::newRow("power 1, download, start, stop, start again")
        << pupilSession(kSeed) << BuiltInScene::Arena;
    QTest::newRow("line follower") << lineFollowerSession() << BuiltInScene::TwoSensorLine;
}

void tst_SessionReplay::sameSceneAndSeedWriteTheJournalAgain() {
    QFETCH(QString, journal);
    QFETCH(BuiltInScene, scene);

    const JournalSession session = onlySession(journal);
    QVERIFY(session.lines.size() > 20);
    SessionReplay replay(session, vbrick::loadBuiltInScene(scene), kSeed);
    replay.seek(session.endMs());
    QCOMPARE(shown(replay.written()), shown(session.lines));
    if (replay.departure()) QFAIL(qPrintable(replay.departure()->describe()));
    QCOMPARE(replay.restarts(), 0);
}

void tst_SessionReplay::anotherSceneOrSeedDeparts_data() {
    QTest::addColumn<BuiltInScene>("scene");
    QTest::addColumn<std::uint32_t>("seed");

    QTest::newRow("another seed") << BuiltInScene::TwoSensorLine << std::uint32_t{2};
    QTest::newRow("another scene") << BuiltInScene::DarkTrack << kSeed;
}

void tst_SessionReplay::anotherSceneOrSeedDeparts() {
    QFETCH(BuiltInScene, scene);
    QFETCH(std::uint32_t, seed);

    const JournalSession session = onlySession(lineFollowerSession());
    SessionReplay replay(session, vbrick::loadBuiltInScene(scene), seed);
    replay.seek(session.endMs());
    QVERIFY(replay.departure());
    const vbrick::Departure& departure = *replay.departure();
    // Every line before the departure is the journal's; the one there is not.
    const QStringList written = shown(replay.written());
    const QStringList recorded = shown(session.lines);
    const auto differs =
        std::mismatch(written.begin(), written.end(), recorded.begin(), recorded.end());
    QVERIFY(differs.first != written.end() && differs.second != recorded.end());
    const auto at = static_cast<std::size_t>(differs.second - recorded.begin());
    QCOMPARE(departure.line, session.lines[at].line);
    QCOMPARE(departure.recorded, session.lines[at].text);
    QCOMPARE(departure.replayed, replay.written()[at].text);
    QCOMPARE(departure.ms, std::min(session.lines[at].ms, replay.written()[at].ms));
    QVERIFY(departure.describe().contains(
        QStringLiteral("Bei Bausteinzeit %1 ms weicht").arg(departure.ms)));
}

void tst_SessionReplay::jumpsReachTheMomentOfAStraightRun() {
    const JournalSession session = onlySession(lineFollowerSession());
    const vbrick::Scene scene = vbrick::loadBuiltInScene(BuiltInScene::TwoSensorLine);
    SessionReplay jumping(session, scene, kSeed);
    int backwards = 0;
    std::int64_t before = 0;
    // Forward, far back, to the end, back into the download, and a little forward.
    for (const std::int64_t ms : {90'000LL, 1'000LL, 120'000LL, 260LL, 61'234LL, 61'300LL}) {
        // A short step forward keeps the chart's older samples, which a straight run takes at
        // other moments; the chart is compared where it is taken anew.
        const bool chartAnew = ms < before || ms - before >= 20'000;
        backwards += ms < before;
        before = ms;
        const Moment jumped = seekAndLook(jumping, ms);
        SessionReplay straight(session, scene, kSeed);
        const Moment run = seekAndLook(straight, ms);
        QCOMPARE(jumped.ms, ms);
        QCOMPARE(jumped.pose, run.pose);
        QCOMPARE(jumped.running, run.running);
        QCOMPARE(jumped.variables, run.variables);
        if (chartAnew) QCOMPARE(jumped.chart, run.chart);
        QCOMPARE(shown(jumping.written()), shown(straight.written()));
    }
    QCOMPARE(jumping.restarts(), backwards);
    QVERIFY(!jumping.departure());
    // The line follower is under way at 61 s: the moment shows a program and a path.
    QVERIFY(seekAndLook(jumping, 61'300).running);
    QVERIFY(jumping.simulation().world().path().size() > 100);
}

QTEST_APPLESS_MAIN(tst_SessionReplay)
#include "tst_sessionreplay.moc"
