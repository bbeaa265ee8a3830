// How fast the virtual brick's engine and world run a line-following program: brick seconds
// simulated per wall second, with the two-sensor follower on the line of its built-in scene.
#include <benchmark/benchmark.h>

#include "CallScript.h"
#include "component/BrickDispatch.h"
#include "world/builtinscenes.h"

namespace {

// The two-sensor follower's calls as Kiwa downloads them, with its frame.
const char* const kFollower = R"(
LinkOpen
ProgramSlot 4
TaskBegin 0
SensorKind 0, 3
SensorKind 2, 3
SensorScaling 0, 4, 0
SensorScaling 2, 4, 0
MotorsForward "02"
MotorsOn "02"
RepeatBlockBegin 2, 0
VariableAssign 1, 2, 0
WhileBlockBegin 0, 1, 2, 2, 0
IfBlockBegin 9, 0, 1, 2, 45
VariableAssign 1, 2, -1
IfBlockElse
IfBlockBegin 9, 2, 1, 2, 45
VariableAssign 1, 2, 1
IfBlockEnd
IfBlockEnd
WhileBlockEnd
IfBlockBegin 0, 1, 2, 2, -1
MotorsFlip "0"
WhileBlockBegin 9, 0, 1, 2, 45
PauseFor 2, 1
WhileBlockEnd
MotorsFlip "0"
IfBlockElse
MotorsFlip "2"
WhileBlockBegin 9, 2, 1, 2, 45
PauseFor 2, 1
WhileBlockEnd
MotorsFlip "2"
IfBlockEnd
RepeatBlockEnd
MotorsOff "02"
TaskEnd
TaskRun 0
)";

void followTheLine(benchmark::State& state) {
    vbrick::Simulation simulation(vbrick::loadBuiltInScene(vbrick::BuiltInScene::TwoSensorLine), 1);
    vbrick::BrickDispatch brick(simulation);
    for (const auto& call : vbrick::parseCalls(QString::fromLatin1(kFollower))) {
        brick.invoke(call.member, DispParams::fromPositional(call.args));
    }
    constexpr int kBrickMsPerIteration = 1000;
    for (auto _ : state) simulation.advance(kBrickMsPerIteration);
    if (!simulation.engine().runningProgram()) state.SkipWithError("the follower stopped");
    state.counters["brick_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(followTheLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
