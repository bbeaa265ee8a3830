// Brick time passed in one go, where quiet stretches are skipped, against the same time passed
// with a host that follows every millisecond: the journal and everything the brick and its world
// show must come out the same, to the last bit of the pose.
#include <QtTest>

#include "CallScript.h"
#include "ProgramFiles.h"
#include "RecordedSession.h"
#include "component/BrickDispatch.h"
#include "component/JournalKeeper.h"
#include "component/VirtualBrick.h"
#include "world/BuiltInScenes.h"
#include "world/ProgramScenes.h"

using namespace vbrick;

namespace {

constexpr int kRunMs = 90'000;

QString exact(double value) {
    return QString::number(value, 'g', 17);
}

// What the brick and its world show at a moment, light noise included.
QString state(Simulation& simulation) {
    const Brick& brick = simulation.engine().brick();
    World& world = simulation.world();
    QStringList shown{QString::number(simulation.nowMs()),
                      exact(world.pose().x),
                      exact(world.pose().y),
                      exact(world.pose().heading),
                      exact(world.turntableDegrees()),
                      QString::number(brick.batteryBars()),
                      QString::number(brick.displayValue()),
                      QString::number(world.path().size()),
                      exact(world.path().back().x()),
                      exact(world.path().back().y()),
                      QString::number(world.bumperPressed())};
    for (const MotorState& motor : brick.motors()) {
        shown << QStringLiteral("%1/%2/%3").arg(motor.on).arg(motor.forward).arg(motor.power);
    }
    for (const SensorState& sensor : brick.sensors()) shown << QString::number(sensor.reading);
    for (int sensor = 0; sensor < spirit::kSensorCount; ++sensor) {
        shown << QString::number(world.lightPercent(sensor));
    }
    for (const std::int16_t variable : brick.variables()) shown << QString::number(variable);
    const auto position = simulation.engine().runningProgram();
    shown << (position ? QString::number(position->step) : QStringLiteral("-"));
    return shown.join(QLatin1Char(' '));
}

// The program downloaded and started through the dispatch with the brick's journal, run in
// pieces of many lengths; the journal with the state after each piece.
QStringList run(BuiltInScene scene, const QStringList& calls, std::uint32_t seed, bool everyMs) {
    VirtualBrick brick(loadBuiltInScene(scene), seed);
    BrickDispatch dispatch(brick.simulation());
    QStringList lines;
    keepJournal([&lines](const QString& line) { lines << line; }, brick, dispatch);
    if (everyMs) {
        BrickCallbacks follower;
        follower.tick = [](std::int64_t) {};
        brick.addListener(follower);
    }
    for (const QString& line : calls) {
        const spirit::ScriptedCall call = spirit::parseCall(line);
        dispatch.invoke(call.member, DispParams::fromPositional(call.args));
    }
    Simulation& simulation = brick.simulation();
    const int pieces[] = {1, 9, 250, 3001, 17, 12'000, 2};
    for (int i = 0; simulation.nowMs() < kRunMs; ++i) {
        const int piece = pieces[static_cast<std::size_t>(i) % std::size(pieces)];
        simulation.advance(
            static_cast<int>(std::min<std::int64_t>(piece, kRunMs - simulation.nowMs())));
        lines << state(simulation);
    }
    return lines;
}

}  // namespace

class tst_QuietStretches : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameAsEveryMillisecond_data();
    void sameAsEveryMillisecond();
};

void tst_QuietStretches::sameAsEveryMillisecond_data() {
    QTest::addColumn<int>("scene");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<std::uint32_t>("seed");
    for (const ReadyMadeProgram& program : readyMadePrograms()) {
        const QStringList calls = downloadOf(programCalls(program.file))
                                  << QStringLiteral("TaskRun 0");
        for (const std::uint32_t seed : {1U, 2U}) {
            QTest::addRow("%s seed %u", qPrintable(program.file), seed)
                << static_cast<int>(program.scene) << calls << seed;
        }
    }
    // Sounds, pauses with the motors off, coasting into a pause, a random pause and the clock
    // on the display, then the brick left alone after the program ends.
    const QStringList waits{
        QStringLiteral("AuxiliarySetting 2, 0"), QStringLiteral("SoundPreset 3"),
        QStringLiteral("PauseFor 2, 150"),       QStringLiteral("MotorsOn \"012\""),
        QStringLiteral("PauseFor 2, 80"),        QStringLiteral("MotorsOff \"012\""),
        QStringLiteral("PauseFor 2, 40"),        QStringLiteral("RepeatBlockBegin 2, 5"),
        QStringLiteral("SoundTone 440, 7"),      QStringLiteral("PauseFor 4, 900"),
        QStringLiteral("RepeatBlockEnd")};
    QTest::addRow("waits") << static_cast<int>(BuiltInScene::Arena)
                           << (downloadOf(spirit::parseCalls(waits.join(QLatin1Char('\n'))))
                               << QStringLiteral("TaskRun 0"))
                           << 3U;
}

void tst_QuietStretches::sameAsEveryMillisecond() {
    QFETCH(int, scene);
    QFETCH(QStringList, calls);
    QFETCH(std::uint32_t, seed);
    const auto builtIn = static_cast<BuiltInScene>(scene);
    const QStringList inOneGo = run(builtIn, calls, seed, false);
    const QStringList followed = run(builtIn, calls, seed, true);
    QCOMPARE(inOneGo.size(), followed.size());
    for (qsizetype i = 0; i < inOneGo.size(); ++i) QCOMPARE(inOneGo[i], followed[i]);
}

QTEST_MAIN(tst_QuietStretches)
#include "tst_quietstretches.moc"
