/*
 * Maps each built-in scene to its displayed name and its file name, loads it from the compiled-in
 * resources, and recognises a scene that still equals one of them. Recognition goes by name first
 * and then compares the content with a freshly loaded original, so the names here must match those
 * in the JSON files.
 */
#include "world/BuiltInScenes.h"

#include "world/SceneFile.h"

// Q_INIT_RESOURCE must stand outside any namespace. Registering twice is harmless.
static void initSceneResources() {
    // Called explicitly because a linker may drop the resources' own registration from a static
    // library.
    Q_INIT_RESOURCE(vbrick_world_scenes);
}

namespace vbrick {

QString builtInSceneName(BuiltInScene scene) {
    switch (scene) {
        case BuiltInScene::Arena:
            return QStringLiteral("Arena mit Hindernissen");
        case BuiltInScene::WhiteSheet:
            return QStringLiteral("Weißes Blatt");
        case BuiltInScene::DarkTrack:
            return QStringLiteral("Dunkle Rundstrecke");
        case BuiltInScene::TwoSensorLine:
            return QStringLiteral("Linie für zwei Sensoren");
        case BuiltInScene::GreenBars:
            return QStringLiteral("Grüne Balken");
    }
    // The switch has no default, so a compiler can warn about a scene without a name; a value
    // outside the enum is undefined behaviour here.
    Q_UNREACHABLE();
}

QString builtInSceneFileName(BuiltInScene scene) {
    switch (scene) {
        case BuiltInScene::Arena:
            return QStringLiteral("arena");
        case BuiltInScene::WhiteSheet:
            return QStringLiteral("sheet");
        case BuiltInScene::DarkTrack:
            return QStringLiteral("track");
        case BuiltInScene::TwoSensorLine:
            return QStringLiteral("line");
        case BuiltInScene::GreenBars:
            return QStringLiteral("bars");
    }
    Q_UNREACHABLE();
}

Scene loadBuiltInScene(BuiltInScene scene) {
    initSceneResources();
    return loadScene(QStringLiteral(":/vbrick/scenes/%1.json").arg(builtInSceneFileName(scene)));
}

std::optional<BuiltInScene> unchangedBuiltInScene(const Scene& scene) {
    for (const BuiltInScene candidate : kBuiltInScenes) {
        // Comparing names first means at most one scene is loaded; a renamed copy is therefore not
        // recognised.
        if (scene.name != builtInSceneName(candidate)) continue;
        const Scene original = loadBuiltInScene(candidate);
        const bool unchanged = scene.pixelsPerCm == original.pixelsPerCm &&
                               scene.start == original.start && scene.walls == original.walls &&
                               scene.obstacles == original.obstacles &&
                               scene.floor == original.floor;
        // Ends the search either way, as no two built-in scenes share a name.
        return unchanged ? std::optional(candidate) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vbrick
