#pragma once

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstddef>
#include <span>

namespace vbrick {

struct Obstacle;

// The kinds of obstacle; each has its row in kObstacleKinds, in this order.
enum class ObstacleShape { Rectangle, Circle };

// The part of an obstacle nearest to a point: its surface lies `radius` beyond `point` (a
// circle's centre and radius; for a rectangle the point of it nearest, and 0). A point inside an
// obstacle of no radius is its own nearest point.
struct NearestSolid {
    QPointF point;
    double radius = 0.0;
};

// One length the user gives an obstacle: its key in a scene file and, in German, its name in the
// scene editor.
struct ObstacleMeasure {
    const char* key;
    const char* caption;  // UTF-8
};

// Everything that depends on an obstacle's shape. An obstacle's size is the size of its bounds
// for every kind.
struct ObstacleKind {
    ObstacleShape shape;
    const char* name;     // in scene files
    const char* caption;  // UTF-8, in the scene editor's choice
    // Read from and written to scene files in this order; the first is the bounds' width, the
    // second their height, and a kind of one measure is as high as wide.
    std::span<const ObstacleMeasure> measures;
    // Collisions and clicks run on it; the vehicle asks it for every obstacle every millisecond.
    NearestSolid (*nearest)(const Obstacle& obstacle, QPointF p);
    // Draws it with the painter's pen and brush, fitted to bounds in any frame whose axes are the
    // floor's (scene cm, widget pixels).
    void (*draw)(QPainter& painter, const QRectF& bounds);
};

// One row a kind, in the order of ObstacleShape, in ObstacleShapes.cpp.
extern const ObstacleKind kObstacleKinds[];

inline const ObstacleKind& obstacleKind(ObstacleShape shape) {
    return kObstacleKinds[static_cast<std::size_t>(shape)];
}

// All kinds, in the order the scene editor offers them.
std::span<const ObstacleKind> obstacleKinds();

// The kind a scene file calls name; nullptr for none.
const ObstacleKind* obstacleKindNamed(const QString& name);

// The size an obstacle of this kind takes from a width and height given for it.
QSizeF fittedSize(ObstacleShape shape, QSizeF given);

// Whether the point lies in the obstacle or on its edge.
bool obstacleContains(const Obstacle& obstacle, QPointF p);

// Draws the obstacle on a painter whose frame is scene cm.
void drawObstacle(QPainter& painter, const Obstacle& obstacle);

}  // namespace vbrick
