#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "world/ObstacleShapes.h"
#include "world/Pose.h"

namespace vbrick {

// A wall is a straight segment this thick; its ends are rounded.
inline constexpr double kWallThicknessCm = 1.0;

struct Wall {
    QPointF from;
    QPointF to;
    friend bool operator==(const Wall&, const Wall&) = default;
};

// Something on the floor the vehicle cannot pass; the user may add, move and remove them. Its
// kind (world/ObstacleShapes.h) holds all that depends on its shape.
struct Obstacle {
    using Shape = ObstacleShape;

    Shape shape = Shape::Rectangle;
    QPointF centre;
    QSizeF size;  // of its bounds; a circle's is its diameter both ways

    static Obstacle rectangle(QPointF centre, QSizeF size) {
        return {Shape::Rectangle, centre, size};
    }
    static Obstacle circle(QPointF centre, double diameter) {
        return {Shape::Circle, centre, {diameter, diameter}};
    }
    QRectF bounds() const {
        return {centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0, size.width(),
                size.height()};
    }
    friend bool operator==(const Obstacle&, const Obstacle&) = default;
};

// Everything the vehicle drives in. All lengths are floor centimetres in the frame of Pose; the
// floor image covers the floor from (0, 0), and the floor's edges stop the vehicle like walls.
struct Scene {
    QString name;
    QImage floor;  // opaque
    double pixelsPerCm = 4.0;
    Pose start;
    std::vector<Wall> walls;
    std::vector<Obstacle> obstacles;

    QSizeF sizeCm() const { return QSizeF(floor.size()) / pixelsPerCm; }
};

}  // namespace vbrick
