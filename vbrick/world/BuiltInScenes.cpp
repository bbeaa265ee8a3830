#include "world/BuiltInScenes.h"

#include "world/SceneFile.h"

// Q_INIT_RESOURCE must stand outside any namespace. Registering twice is harmless.
static void initSceneResources() {
    Q_INIT_RESOURCE(vbrick_world_scenes);
}

namespace vbrick {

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

}  // namespace vbrick
