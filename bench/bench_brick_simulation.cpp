// How fast the virtual brick's engine and world run a line-following program: brick seconds
// simulated per wall second, with the two-sensor follower on the line of its built-in scene.
#include <benchmark/benchmark.h>

#include "ProgramFiles.h"
#include "component/BrickDispatch.h"
#include "world/BuiltInScenes.h"

namespace {

void followTheLine(benchmark::State& state) {
    vbrick::Simulation simulation(vbrick::loadBuiltInScene(vbrick::BuiltInScene::TwoSensorLine), 1);
    vbrick::BrickDispatch brick(simulation);
    // Downloaded into slot 4 and started, as Kiwa does.
    const auto invoke = [&brick](spirit::Op op, std::vector<Variant> args = {}) {
        brick.invoke(static_cast<DispId>(op), DispParams::fromPositional(args));
    };
    invoke(spirit::Op::LinkOpen);
    invoke(spirit::Op::ProgramSlot, {Variant(std::int16_t{4})});
    invoke(spirit::Op::TaskBegin, {Variant(std::int16_t{0})});
    for (const auto& call : programCalls(QStringLiteral("two_sensor_track"))) {
        brick.invoke(call.member, DispParams::fromPositional(call.args));
    }
    invoke(spirit::Op::TaskEnd);
    invoke(spirit::Op::TaskRun, {Variant(std::int16_t{0})});
    constexpr int kBrickMsPerIteration = 1000;
    for (auto _ : state) simulation.advance(kBrickMsPerIteration);
    if (!simulation.engine().runningProgram()) state.SkipWithError("the follower stopped");
    state.counters["brick_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(followTheLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
