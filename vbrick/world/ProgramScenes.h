#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "CallScript.h"
#include "engine/Step.h"
#include "world/BuiltInScenes.h"

namespace vbrick {

// One of Kiwa's eight ready-made programs: its calls, compiled in from programs/<file>.calls,
// its label as Kiwa's window shows it, and the built-in scene it is made for.
struct ReadyMadeProgram {
    QString file;
    QString label;
    BuiltInScene scene;
};

// A call of a program file as the engine takes a recorded operation: the motor list apart, the
// numbers in call order.
struct StepCall {
    Op op = Op::MotorsOff;
    std::string motors;
    std::vector<std::int16_t> args;
};
StepCall stepCall(const spirit::ScriptedCall& call);

// In the order of Kiwa's window.
const std::vector<ReadyMadeProgram>& readyMadePrograms();

// The steps the brick stores for the program, recorded from its calls as TaskEnd stores them.
Task readyMadeSteps(const ReadyMadeProgram& program);

// The ready-made program a stored task is, step by step, or none. Slot and task number are no
// part of what is stored, so a program is known wherever it went; one argument changed makes
// it a program of the user's.
const ReadyMadeProgram* recogniseProgram(const Task& steps);

// The labels of the ready-made programs made for a built-in scene.
QStringList programsMadeFor(BuiltInScene scene);

// The built-in scene to show for a task just stored: the program's own scene when the task is
// a ready-made program and the current scene is another built-in one exactly as it came. None
// for an unknown program, when its scene is there already, or when the current scene is the
// user's own or was changed: a set-up scene is never thrown away unasked.
std::optional<BuiltInScene> sceneToSwitchTo(const Scene& current, const Task& stored);

// The built-in scene a task is made for when it is a ready-made program; none for the user's own.
std::optional<BuiltInScene> sceneMadeFor(const Task& steps);
// Whether the current scene counts as the built-in one: it bears its name, even with an obstacle
// moved or a start of its own, as a pupil sets up the arena for the obstacle program.
bool sceneFits(const Scene& current, BuiltInScene scene);

// What to tell when a ready-made program is in a scene not made for it, and the scene to offer.
struct SceneHint {
    // E.g. "„AUF BLATT FAHREN“ ist für die Szene „Weißes Blatt“ gemacht."
    QString text;
    BuiltInScene madeFor;
};
// None for the user's own program and for a scene that fits it.
std::optional<SceneHint> sceneHint(const Scene& current, const Task& steps);

}  // namespace vbrick
