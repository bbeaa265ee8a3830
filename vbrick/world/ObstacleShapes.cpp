/*
 * Holds one table row for each obstacle shape, with its scene-file name, its measures and the
 * functions that find its nearest solid and draw it. Hit tests and drawing use the shape's enum
 * value as an index and call through the row's function pointers, so they need no branch on the
 * shape. A compile-time check keeps the rows in enum order, because that lookup does no check of
 * its own.
 */
#include "world/ObstacleShapes.h"

#include <algorithm>
#include <iterator>

#include "world/Scene.h"

namespace vbrick {

namespace {

constexpr ObstacleMeasure kRectangleMeasures[] = {{"width", "Breite"}, {"height", "Höhe"}};

// Clamping each coordinate on its own moves an outside point to the nearest edge or corner: for a
// box from (0, 0) to (4, 2), the point (7, 1) gives (4, 1). std::clamp needs ordered bounds, so
// the size must not be negative.
NearestSolid nearestOfRectangle(const Obstacle& obstacle, QPointF p) {
    const QRectF box = obstacle.bounds();
    return {
        {std::clamp(p.x(), box.left(), box.right()), std::clamp(p.y(), box.top(), box.bottom())},
        0.0};
}

void drawRectangle(QPainter& painter, const QRectF& bounds) {
    painter.drawRect(bounds);
}

constexpr ObstacleMeasure kCircleMeasures[] = {{"diameter", "Durchmesser"}};

// The width alone gives the radius, which relies on circles being as high as wide.
NearestSolid nearestOfCircle(const Obstacle& obstacle, QPointF) {
    return {obstacle.centre, obstacle.size.width() / 2.0};
}

void drawCircle(QPainter& painter, const QRectF& bounds) {
    painter.drawEllipse(bounds);
}

}  // namespace

constexpr ObstacleKind kObstacleKinds[] = {
    {ObstacleShape::Rectangle, "rectangle", "Rechteck", kRectangleMeasures, nearestOfRectangle,
     drawRectangle},
    {ObstacleShape::Circle, "circle", "Kreis", kCircleMeasures, nearestOfCircle, drawCircle},
};

namespace {

// obstacleKind finds a kind's row by its shape, and a size has room for two measures.
constexpr bool wellFormed() {
    for (std::size_t i = 0; i < std::size(kObstacleKinds); ++i) {
        const ObstacleKind& kind = kObstacleKinds[i];
        if (static_cast<std::size_t>(kind.shape) != i) return false;
        if (kind.measures.empty() || kind.measures.size() > 2) return false;
    }
    return true;
}
static_assert(wellFormed());

}  // namespace

std::span<const ObstacleKind> obstacleKinds() {
    return kObstacleKinds;
}

const ObstacleKind* obstacleKindNamed(const QString& name) {
    const auto kind =
        std::find_if(std::begin(kObstacleKinds), std::end(kObstacleKinds),
                     [&](const ObstacleKind& k) { return name == QLatin1StringView(k.name); });
    return kind == std::end(kObstacleKinds) ? nullptr : &*kind;
}

QSizeF fittedSize(ObstacleShape shape, QSizeF given) {
    // For a circle, 10 x 4 becomes 10 x 10; the given height is dropped.
    if (obstacleKind(shape).measures.size() == 1) given.setHeight(given.width());
    return given;
}

bool obstacleContains(const Obstacle& obstacle, QPointF p) {
    const NearestSolid solid = obstacleKind(obstacle.shape).nearest(obstacle, p);
    const QPointF offset = p - solid.point;
    // Comparing squares avoids a root. A rectangle's radius is 0, so only a point that clamping
    // left unmoved passes.
    return QPointF::dotProduct(offset, offset) <= solid.radius * solid.radius;
}

void drawObstacle(QPainter& painter, const Obstacle& obstacle) {
    obstacleKind(obstacle.shape).draw(painter, obstacle.bounds());
}

}  // namespace vbrick
