#pragma once

#include <QPointF>
#include <QSizeF>

#include "world/Scene.h"

namespace vbrick {

// What a scene edited in the brick window may become: what a scene file holds (floorlimits in
// SceneFile.h), so that every scene made there can be saved and opened again. Each check throws
// SceneError with a line that tells the user why.
namespace editlimits {
// A wall shorter than this is a click, not a wall.
inline constexpr double kMinWallCm = 1.0;
inline constexpr double kMinObstacleCm = 1.0;
// No side of an obstacle is longer than the longest floor.
inline constexpr double kMaxObstacleCm = 600.0;
}  // namespace editlimits

void checkRoomForObstacle(const Scene& scene);
void checkRoomForWall(const Scene& scene);
void checkObstacleSize(QSizeF sizeCm);
void checkWall(const Wall& wall);

// The point moved onto the floor, its edges included: what lies there can be seen and taken.
QPointF keptOnFloor(const Scene& scene, QPointF cm);

}  // namespace vbrick
