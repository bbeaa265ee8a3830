#pragma once

#include <QPointF>

#include "world/Pose.h"
#include "world/Scene.h"

namespace vbrick {

// Where the body's centre ends when it moves from `from` to `to` in one small step: at `to` when
// that is free, pushed back out of whatever it would overlap (so it slides along a wall it meets
// at a slant), or at `from` when no free place is found nearby.
QPointF resolveMove(const Scene& scene, QPointF from, QPointF to);

// How far the body can move from here, in any direction, before it touches anything.
double clearance(const Scene& scene, QPointF centre);

// Whether the body standing there overlaps a wall, an obstacle or the floor's edge; touching is
// no overlap.
bool bodyOverlaps(const Scene& scene, QPointF centre);

// Whether a wall, an obstacle or the floor's edge touches the body within the bumper's arc.
bool frontTouching(const Scene& scene, const Pose& pose);

}  // namespace vbrick
