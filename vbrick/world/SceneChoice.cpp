/*
 * Turns the text given for a scene into a SceneChoice or throws SceneError. The text is tested as
 * a file first and compared with the built-in names only after that, so a file called "arena" in
 * the working directory wins over the built-in scene.
 */
#include "world/SceneChoice.h"

#include <QFileInfo>
#include <QStringList>

#include "world/SceneFile.h"

namespace vbrick {

namespace {

bool namesAFile(const QString& value) {
    // The ending alone is enough, so a mistyped path gets the loader's error rather than the list
    // of known names.
    return value.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) || QFileInfo::exists(value);
}

}  // namespace

SceneChoice SceneChoice::named(const QString& value, const QString& source) {
    if (namesAFile(value)) {
        try {
            return SceneChoice(loadScene(value));
        } catch (const SceneError& error) {
            throw SceneError(QStringLiteral("%1: %2").arg(source, error.message()));
        }
    }
    QStringList known;
    for (const BuiltInScene scene : kBuiltInScenes) {
        if (builtInSceneFileName(scene) == value) return scene;
        known << builtInSceneFileName(scene);
    }
    throw SceneError(QStringLiteral("%1: keine Szene „%2“ (bekannt: %3 oder eine Szenendatei "
                                    "DATEI.json)")
                         .arg(source, value, known.join(QStringLiteral(", "))));
}

Scene SceneChoice::scene() const {
    if (const auto* builtIn = std::get_if<BuiltInScene>(&choice_))
        return loadBuiltInScene(*builtIn);
    return std::get<Scene>(choice_);
}

}  // namespace vbrick
