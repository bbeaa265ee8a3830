// How long a jump to a moment of a replayed journal takes: a 10-minute session of the two-sensor
// line follower on its line, recorded through the dispatch with the brick's journal, then
// replayed. An earlier moment is rebuilt by running again from the start; a jump must stay
// within 100 ms for the replay's slider to follow a drag.
#include <benchmark/benchmark.h>

#include <random>

#include "RecordedSession.h"
#include "component/BrickClock.h"
#include "component/SessionReplay.h"
#include "sim/Simulation.h"

namespace {

constexpr std::int64_t kSessionMs = 10 * 60'000;
constexpr std::uint32_t kSeed = 1;

const vbrick::JournalSession& tenMinutes() {
    static const vbrick::JournalSession session = [] {
        QStringList download = downloadOf(programCalls(QStringLiteral("two_sensor_track")));
        download << QStringLiteral("TaskRun 0");
        return vbrick::parseJournal(
                   recordSession(vbrick::loadBuiltInScene(vbrick::BuiltInScene::TwoSensorLine),
                                 kSeed, {{300, download}}, kSessionMs))
            .front();
    }();
    return session;
}

// A moment anywhere in the session, after the last one: about half the jumps go back.
void jumpToRandomMoments(benchmark::State& state) {
    vbrick::SessionReplay replay(
        tenMinutes(), vbrick::loadBuiltInScene(vbrick::BuiltInScene::TwoSensorLine), kSeed);
    std::mt19937 moments(42);
    std::uniform_int_distribution<std::int64_t> anywhere(0, kSessionMs);
    // With the window's chart: a sample every frame over the last 20 s.
    const bool charted = state.range(0) != 0;
    const vbrick::SessionReplay::Sampling sampling{
        20'000, vbrick::BrickClock::kIntervalMs,
        charted ? std::function<void()>([] {}) : std::function<void()>()};
    for (auto _ : state) replay.seek(anywhere(moments), sampling);
    if (replay.departure()) state.SkipWithError("the replay departed from its own journal");
    state.counters["restarts"] = replay.restarts();
    state.counters["journal_lines"] = static_cast<double>(tenMinutes().lines.size());
}
BENCHMARK(jumpToRandomMoments)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst jump: from the end back to the end, run again from the start.
void rebuildTheLastMoment(benchmark::State& state) {
    vbrick::SessionReplay replay(
        tenMinutes(), vbrick::loadBuiltInScene(vbrick::BuiltInScene::TwoSensorLine), kSeed);
    replay.seek(kSessionMs);
    for (auto _ : state) {
        replay.seek(kSessionMs - 1);
        replay.seek(kSessionMs);
    }
}
BENCHMARK(rebuildTheLastMoment)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
