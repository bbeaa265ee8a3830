#pragma once

#include <QPainter>
#include <QPixmap>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/Brick.h"
#include "ui/SceneMapping.h"
#include "world/Scene.h"

namespace vbrick {

// What the scene view shows of the vehicle. The view compares it frame to frame, so a vehicle
// that stands still costs no painting.
struct VehicleLook {
    Pose pose;
    double turntableDegrees = 0.0;
    Motors motors{};
    std::array<SensorState, spirit::kSensorCount> sensors{};
    bool bumperPressed = false;

    bool operator==(const VehicleLook& other) const;
};

// The floor image scaled to the mapping, on the widget's background.
QPixmap paintFloorLayer(const Scene& scene, const SceneMapping& mapping, QSize size,
                        qreal devicePixelRatio);
// Only the walls that reach into dirty are painted; the selected one stands out.
void paintWalls(QPainter& painter, std::span<const Wall> walls, const SceneMapping& mapping,
                std::optional<std::size_t> selected, const QRect& dirty);
// The widget pixels a wall covers, with a margin for its outline.
QRect wallArea(const Wall& wall, const SceneMapping& mapping);
// Only the obstacles that reach into dirty are painted.
void paintObstacles(QPainter& painter, const std::vector<Obstacle>& obstacles,
                    const SceneMapping& mapping, std::optional<std::size_t> selected,
                    const QRect& dirty);
// The line through the points, in floor centimetres.
void paintPath(QPainter& painter, std::span<const QPointF> points, const SceneMapping& mapping);
// The body, wheels, turntable, bumper and sensor spots.
void paintVehicle(QPainter& painter, const VehicleLook& look, const SceneMapping& mapping);
// The vehicle's round body around a widget point, at a scale in pixels per centimetre.
void paintVehicleBody(QPainter& painter, QPointF centre, double heading, double scale);
// All of the vehicle that lies on its body: wheels, turntable, bumper and sensor spots.
void paintVehicleParts(QPainter& painter, const VehicleLook& look, const SceneMapping& mapping);
// A bar of a round length with its text ("50 cm") in the bottom-left corner, when it reaches into
// dirty.
void paintScaleBar(QPainter& painter, const SceneMapping& mapping, QSize widget,
                   const QRect& dirty);
// The widget pixels the vehicle covers at a pose, with a margin for its outlines.
QRect vehicleArea(const Pose& pose, const SceneMapping& mapping);

}  // namespace vbrick
