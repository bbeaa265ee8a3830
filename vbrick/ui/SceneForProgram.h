#pragma once

#include <QString>
#include <optional>

#include "world/ProgramScenes.h"

namespace vbrick {

class Simulation;

// Puts the world into the built-in scene a ready-made program is made for once the program is
// stored, where nothing the user set up is lost (see sceneToSwitchTo): a pupil who records
// "AUF SPUR FAHREN" in the arena finds the vehicle on the track before pressing "START". Where
// the scene is kept, it tells which scene the program is made for.
class SceneForProgram {
public:
    // Programs stored before it was made count as seen.
    explicit SceneForProgram(Simulation& simulation);

    // Looks at a task stored since the last look; answers what to tell the user when it put
    // another scene into the world.
    std::optional<QString> check();
    // What to tell while the program that runs, or else the one START would run, is a ready-made
    // program in a scene not made for it.
    std::optional<SceneHint> hint() const;

private:
    Simulation& simulation_;
    int seen_ = 0;
};

}  // namespace vbrick
