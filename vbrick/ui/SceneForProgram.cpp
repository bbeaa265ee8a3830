/*
 * Compares the engine's count of stored definitions with the last one seen, and on a difference
 * looks at the task stored last and may put a built-in scene into the world. The hint is worked
 * out afresh at each call and changes nothing.
 */
#include "ui/SceneForProgram.h"

#include "sim/Simulation.h"

namespace vbrick {

namespace {

// START runs a slot's first task.
constexpr int kStartedTask = 0;

}  // namespace

SceneForProgram::SceneForProgram(Simulation& simulation)
    : simulation_(simulation), seen_(simulation.engine().storedDefinitions().count) {}

std::optional<QString> SceneForProgram::check() {
    const BrickEngine& engine = simulation_.engine();
    const StoredDefinitions& stored = engine.storedDefinitions();
    if (stored.count == seen_) return std::nullopt;
    // Noted before the decision, so a task that leads to no switch is not looked at again.
    seen_ = stored.count;
    const Task& steps = engine.storedTask(stored.slot, stored.task);
    const std::optional<BuiltInScene> scene = sceneToSwitchTo(simulation_.world().scene(), steps);
    if (!scene) return std::nullopt;
    simulation_.world().setScene(loadBuiltInScene(*scene));
    // Relies on sceneToSwitchTo choosing a scene only for steps that recogniseProgram knows.
    return QStringLiteral("Szene „%1“ gewählt: Das Programm „%2“ ist für sie gemacht.")
        .arg(builtInSceneName(*scene), recogniseProgram(steps)->label);
}

std::optional<SceneHint> SceneForProgram::hint() const {
    const BrickEngine& engine = simulation_.engine();
    const std::optional<ProgramPosition> running = engine.runningProgram();
    const Task& steps = running ? engine.storedTask(running->slot, running->task)
                                : engine.storedTask(engine.brick().selectedSlot(), kStartedTask);
    return sceneHint(simulation_.world().scene(), steps);
}

}  // namespace vbrick
