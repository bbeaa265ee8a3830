// How fast the virtual brick's engine and world run: brick seconds simulated per wall second,
// with the two-sensor follower on the line of its built-in scene, and with a program that only
// waits, its motors off, which passes its pauses in one go.
#include <benchmark/benchmark.h>

#include "DownloadProgram.h"
#include "ProgramFiles.h"
#include "component/BrickDispatch.h"
#include "world/BuiltInScenes.h"

namespace {

// Downloads the calls into slot 4 and starts them, as Kiwa does.
void startProgram(vbrick::BrickDispatch& brick, const std::vector<spirit::ScriptedCall>& calls) {
    downloadProgram(brick, 4, calls);
    invoke(brick, spirit::Op::TaskRun, {Variant(std::int16_t{0})});
}

void runBrickSeconds(benchmark::State& state, vbrick::Simulation& simulation, int msPerIteration) {
    for (auto _ : state) simulation.advance(msPerIteration);
    if (!simulation.engine().runningProgram()) state.SkipWithError("the program stopped");
    state.counters["brick_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * msPerIteration / 1000.0,
                           benchmark::Counter::kIsRate);
}

void followTheLine(benchmark::State& state) {
    vbrick::Simulation simulation(vbrick::loadBuiltInScene(vbrick::BuiltInScene::TwoSensorLine), 1);
    vbrick::BrickDispatch brick(simulation);
    startProgram(brick, programCalls(QStringLiteral("two_sensor_track")));
    runBrickSeconds(state, simulation, 1000);
}
BENCHMARK(followTheLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// Endlessly: count a pass in variable 1 and wait 300 s, the motors off.
void onlyWait(benchmark::State& state) {
    vbrick::Simulation simulation(vbrick::loadBuiltInScene(vbrick::BuiltInScene::Arena), 1);
    vbrick::BrickDispatch brick(simulation);
    startProgram(brick, spirit::parseCalls(QStringLiteral("MotorsOff \"012\"\n"
                                                          "RepeatBlockBegin 2, 0\n"
                                                          "VariableAdd 1, 2, 1\n"
                                                          "PauseFor 2, 30000\n"
                                                          "RepeatBlockEnd\n")));
    // An hour of brick time.
    runBrickSeconds(state, simulation, 3'600'000);
}
BENCHMARK(onlyWait)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
