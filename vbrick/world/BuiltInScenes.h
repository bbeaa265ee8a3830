#pragma once

#include <QString>
#include <array>
#include <optional>

#include "world/Scene.h"

namespace vbrick {

// The scenes that come with the virtual brick, compiled in, one for each kind of program.
enum class BuiltInScene {
    Arena,          // "Arena mit Hindernissen": free driving, timed programs, the obstacle program
    WhiteSheet,     // "Weißes Blatt": a white sheet on a dark table
    DarkTrack,      // "Dunkle Rundstrecke": a dark band, driven clockwise with the centre sensor
    TwoSensorLine,  // "Linie für zwei Sensoren": a 2 cm line between the outer sensors
    GreenBars,      // "Grüne Balken": five green bars across the way ahead
};

inline constexpr std::array kBuiltInScenes{BuiltInScene::Arena, BuiltInScene::WhiteSheet,
                                           BuiltInScene::DarkTrack, BuiltInScene::TwoSensorLine,
                                           BuiltInScene::GreenBars};

// The scene's name as its file gives it, known without reading the file.
QString builtInSceneName(BuiltInScene scene);
// Base name of the scene's JSON and PNG, as the generator writes them and the resources hold them.
QString builtInSceneFileName(BuiltInScene scene);

Scene loadBuiltInScene(BuiltInScene scene);

// The built-in scene this one is, exactly as it came: floor, walls, obstacles and start; none
// for a scene of the user's or a built-in one that was changed.
std::optional<BuiltInScene> unchangedBuiltInScene(const Scene& scene);

}  // namespace vbrick
