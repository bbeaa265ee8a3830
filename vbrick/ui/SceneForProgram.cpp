#include "ui/SceneForProgram.h"

#include "sim/Simulation.h"
#include "world/ProgramScenes.h"

namespace vbrick {

SceneForProgram::SceneForProgram(Simulation& simulation)
    : simulation_(simulation), seen_(simulation.engine().storedDefinitions().count) {}

std::optional<QString> SceneForProgram::check() {
    const BrickEngine& engine = simulation_.engine();
    const StoredDefinitions& stored = engine.storedDefinitions();
    if (stored.count == seen_) return std::nullopt;
    seen_ = stored.count;
    const Task& steps = engine.storedTask(stored.slot, stored.task);
    const std::optional<BuiltInScene> scene = sceneToSwitchTo(simulation_.world().scene(), steps);
    if (!scene) return std::nullopt;
    simulation_.world().setScene(loadBuiltInScene(*scene));
    return QStringLiteral("Szene „%1“ gewählt: Das Programm „%2“ ist für sie gemacht.")
        .arg(builtInSceneName(*scene), recogniseProgram(steps)->label);
}

}  // namespace vbrick
