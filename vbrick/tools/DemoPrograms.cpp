/*
 * Records a ready-made program into the engine as a task and starts it, once through or inside a
 * repeat block. Both entry points fetch the steps first and only then touch the engine, so a
 * failed lookup leaves the demo slot as it was.
 */
#include "tools/DemoPrograms.h"

#include <stdexcept>

#include "world/ProgramScenes.h"

namespace vbrick {

namespace {

constexpr std::int16_t kDemoSlot = 1;

// The arena's program is picked by its file name, "square", the others by the first program made
// for the scene.
const ReadyMadeProgram& programFor(BuiltInScene scene) {
    const auto& programs = readyMadePrograms();
    for (const ReadyMadeProgram& program : programs) {
        const bool wanted = scene == BuiltInScene::Arena ? program.file == QStringLiteral("square")
                                                         : program.scene == scene;
        if (wanted) return program;
    }
    throw std::logic_error("no ready-made program for a built-in scene");
}

void record(BrickEngine& engine, const Task& steps) {
    for (const Step& step : steps) engine.act(step.op, step.motors.text(), step.args);
}

// Records what add() adds as task 0 of the demo slot and starts it.
template <class Add>
void recordAndStart(BrickEngine& engine, Add add) {
    // The slot is chosen before the task is begun, and the task is ended before it is run.
    engine.programSlot(kDemoSlot);
    engine.taskBegin(0);
    add();
    engine.taskEnd();
    engine.taskRun(0);
}

}  // namespace

void startDemoProgram(BrickEngine& engine, BuiltInScene scene) {
    const Task steps = readyMadeSteps(programFor(scene));
    recordAndStart(engine, [&] { record(engine, steps); });
}

void startEndlessSquare(BrickEngine& engine) {
    const Task square = readyMadeSteps(programFor(BuiltInScene::Arena));
    const auto constant = static_cast<std::int16_t>(Source::Constant);
    recordAndStart(engine, [&] {
        engine.act(Op::RepeatBlockBegin, {constant, 0});
        record(engine, square);
        engine.act(Op::RepeatBlockEnd, {});
    });
}

}  // namespace vbrick
