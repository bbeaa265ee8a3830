/*
 * Checks edits to a scene against its limits and moves points onto the floor. The checks change
 * nothing: they return when the edit is allowed and otherwise throw SceneError with a German text
 * naming the limit. Two look at how many items the scene already holds, two at the item itself, so
 * adding one needs both kinds.
 */
#include "world/SceneEditLimits.h"

#include <QLineF>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "world/SceneFile.h"

namespace vbrick {

namespace {

QString number(double value) {
    // Up to six significant digits with a decimal comma and no trailing zeros: 2.5 becomes "2,5".
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'g', 6);
}

bool withinReach(QPointF cm) {
    return std::abs(cm.x()) <= floorlimits::kMaxCoordinateCm &&
           std::abs(cm.y()) <= floorlimits::kMaxCoordinateCm;
}

}  // namespace

void checkRoomForObstacle(const Scene& scene) {
    // Meant to be called before adding: one below the limit still passes, a full scene is refused.
    if (scene.obstacles.size() < static_cast<std::size_t>(floorlimits::kMaxObstacles)) return;
    throw SceneError(QStringLiteral("Kein weiteres Hindernis: Eine Szene hat höchstens %1 "
                                    "Hindernisse, sonst lässt sie sich nicht speichern.")
                         .arg(floorlimits::kMaxObstacles));
}

void checkRoomForWall(const Scene& scene) {
    if (scene.walls.size() < static_cast<std::size_t>(floorlimits::kMaxWalls)) return;
    throw SceneError(QStringLiteral("Keine weitere Wand: Eine Szene hat höchstens %1 Wände, "
                                    "sonst lässt sie sich nicht speichern.")
                         .arg(floorlimits::kMaxWalls));
}

void checkObstacleSize(QSizeF sizeCm) {
    using namespace editlimits;
    // Both bounds are allowed, so 1.0 and 600.0 pass and 0.9 does not. NaN fails the comparisons
    // and is refused.
    const auto fits = [](double side) { return side >= kMinObstacleCm && side <= kMaxObstacleCm; };
    if (fits(sizeCm.width()) && fits(sizeCm.height())) return;
    throw SceneError(QStringLiteral("Ein Hindernis von %1 × %2 cm geht nicht: Jede Seite misst "
                                    "%3 bis %4 cm.")
                         .arg(number(sizeCm.width()), number(sizeCm.height()),
                              number(kMinObstacleCm), number(kMaxObstacleCm)));
}

void checkWall(const Wall& wall) {
    // The limit holds on both sides of zero, so a wall may lie beyond the floor.
    if (!withinReach(wall.from) || !withinReach(wall.to)) {
        throw SceneError(QStringLiteral("Diese Wand reicht zu weit: Eine Szene reicht höchstens "
                                        "%1 cm von der Ecke der Fläche.")
                             .arg(number(floorlimits::kMaxCoordinateCm)));
    }
    // The straight distance counts: (0, 0) to (0.6, 0.6) is about 0.85 cm and refused.
    if (QLineF(wall.from, wall.to).length() < editlimits::kMinWallCm) {
        throw SceneError(QStringLiteral("Keine Wand gezeichnet: Eine Wand entsteht, wenn die Maus "
                                        "mit gedrückter Taste mindestens %1 cm weit gezogen wird.")
                             .arg(number(editlimits::kMinWallCm)));
    }
}

QPointF keptOnFloor(const Scene& scene, QPointF cm) {
    const QSizeF floor = scene.sizeCm();
    // On a floor of 100 x 80, (120, -5) becomes (100, 0). Only the point is kept in, so an
    // obstacle centred there may still stick out.
    return {std::clamp(cm.x(), 0.0, floor.width()), std::clamp(cm.y(), 0.0, floor.height())};
}

}  // namespace vbrick
