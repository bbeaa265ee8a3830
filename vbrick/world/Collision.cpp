#include "world/Collision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "world/ObstacleShapes.h"
#include "world/Vehicle.h"

namespace vbrick {

namespace {

constexpr double kOverlapToleranceCm = 1e-9;
constexpr double kTouchToleranceCm = 0.05;
constexpr int kMaxPushes = 4;

// The gap between a point and a shape's surface, and the unit direction from the shape to the
// point. The direction is null when the point lies inside a shape and no way out is known.
struct Contact {
    double gap = 0.0;
    QPointF away;
};

// The contact with a shape whose surface lies shapeRadius beyond `nearest`, if nearer than reach.
// Most shapes are far away most of the time; comparing squares first spares the root for them.
std::optional<Contact> contactWithin(QPointF p, QPointF nearest, double shapeRadius, double reach) {
    const QPointF offset = p - nearest;
    const double squared = QPointF::dotProduct(offset, offset);
    const double limit = reach + shapeRadius;
    if (squared >= limit * limit) return std::nullopt;
    const double distance = std::sqrt(squared);
    if (distance == 0.0) return Contact{-shapeRadius, {}};
    return Contact{distance - shapeRadius, offset / distance};
}

std::optional<Contact> contactWithin(QPointF p, const Wall& wall, double reach) {
    const QPointF along = wall.to - wall.from;
    const double lengthSquared = QPointF::dotProduct(along, along);
    const double t =
        lengthSquared == 0.0
            ? 0.0
            : std::clamp(QPointF::dotProduct(p - wall.from, along) / lengthSquared, 0.0, 1.0);
    return contactWithin(p, wall.from + along * t, kWallThicknessCm / 2.0, reach);
}

std::optional<Contact> contactWithin(QPointF p, const Obstacle& obstacle, double reach) {
    const NearestSolid solid = obstacleKind(obstacle.shape).nearest(obstacle, p);
    return contactWithin(p, solid.point, solid.radius, reach);
}

// Calls visit for every wall, obstacle and floor edge nearer than reach to p; stops early when
// visit returns true.
template <typename Visit>
bool anyContactWithin(const Scene& scene, QPointF p, double reach, Visit visit) {
    const QSizeF floor = scene.sizeCm();
    const Contact edges[] = {{p.x(), {1.0, 0.0}},
                             {floor.width() - p.x(), {-1.0, 0.0}},
                             {p.y(), {0.0, 1.0}},
                             {floor.height() - p.y(), {0.0, -1.0}}};
    for (const Contact& edge : edges) {
        if (edge.gap < reach && visit(edge)) return true;
    }
    for (const Wall& wall : scene.walls) {
        const auto contact = contactWithin(p, wall, reach);
        if (contact && visit(*contact)) return true;
    }
    for (const Obstacle& obstacle : scene.obstacles) {
        const auto contact = contactWithin(p, obstacle, reach);
        if (contact && visit(*contact)) return true;
    }
    return false;
}

}  // namespace

QPointF resolveMove(const Scene& scene, QPointF from, QPointF to) {
    constexpr double radius = vehicle::kBodyRadiusCm;
    QPointF p = to;
    for (int push = 0;; ++push) {
        std::optional<Contact> deepest;
        anyContactWithin(scene, p, radius - kOverlapToleranceCm, [&](const Contact& contact) {
            if (!deepest || contact.gap < deepest->gap) deepest = contact;
            return false;
        });
        if (!deepest) return p;
        if (push == kMaxPushes || deepest->away.isNull()) return from;
        p += deepest->away * (radius - deepest->gap);
    }
}

double clearance(const Scene& scene, QPointF centre) {
    double nearest = std::numeric_limits<double>::infinity();
    anyContactWithin(scene, centre, nearest, [&](const Contact& contact) {
        nearest = std::min(nearest, contact.gap);
        return false;
    });
    return std::max(0.0, nearest - vehicle::kBodyRadiusCm);
}

bool bodyOverlaps(const Scene& scene, QPointF centre) {
    return anyContactWithin(scene, centre, vehicle::kBodyRadiusCm - kTouchToleranceCm,
                            [](const Contact&) { return true; });
}

bool frontTouching(const Scene& scene, const Pose& pose) {
    const double heading = pose.heading * std::numbers::pi / 180.0;
    const QPointF ahead(std::cos(heading), std::sin(heading));
    const double arcCosine = std::cos(vehicle::kBumperHalfAngleDegrees * std::numbers::pi / 180.0);
    const double reach = vehicle::kBodyRadiusCm + kTouchToleranceCm;
    return anyContactWithin(scene, pose.position(), reach, [&](const Contact& contact) {
        // The touching point lies opposite the direction away from the shape.
        return contact.away.isNull() || QPointF::dotProduct(-contact.away, ahead) >= arcCosine;
    });
}

}  // namespace vbrick
