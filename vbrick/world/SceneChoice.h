#pragma once

#include <QString>
#include <utility>
#include <variant>

#include "world/BuiltInScenes.h"
#include "world/Scene.h"

namespace vbrick {

// The scene a brick starts in: a built-in one, loaded when the brick is made, or the scene of a
// file, read as soon as it is chosen so that a broken file is told before anything starts.
class SceneChoice {
public:
    // A built-in scene stands for itself wherever a choice is asked for.
    SceneChoice(BuiltInScene scene) : choice_(scene) {}
    explicit SceneChoice(Scene scene) : choice_(std::move(scene)) {}

    // What a teacher writes: a built-in scene's file name ("arena", "sheet", …) or a scene file.
    // The value is a file when a file of that name exists or when it ends in ".json"; the file is
    // read at once. Throws SceneError, its message begun with source (the option or variable
    // the value came from), for an unknown name and for a file missing or unusable.
    static SceneChoice named(const QString& value, const QString& source);

    // The scene itself; a built-in one is loaded now.
    Scene scene() const;

private:
    std::variant<BuiltInScene, Scene> choice_;
};

}  // namespace vbrick
