#pragma once

#include <QFont>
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
// The body, wheels, turntable, bumper and sensor spots, drawn in one go.
void paintVehicle(QPainter& painter, const VehicleLook& look, const SceneMapping& mapping);
// The vehicle in three layers, which a window that shows it many times a second may keep as
// pictures: what is round and looks the same at every heading (the body and the turntable's
// disc), what turns with the vehicle (the wheels, the arrow ahead, the bumper and the dots of
// sensors not connected), and what changes from frame to frame as it drives (the turntable's
// arm and the light sensors' spots). The first two are painted around a widget point, at a
// scale in pixels per centimetre, and in this order.
void paintVehicleRound(QPainter& painter, const VehicleLook& look, QPointF centre, double scale);
void paintVehicleTurning(QPainter& painter, const VehicleLook& look, QPointF centre, double scale);
void paintVehicleMoving(QPainter& painter, const VehicleLook& look, const SceneMapping& mapping);
// Tell the looks of a layer apart: looks with the same key paint the round layer alike, and
// the turning layer alike at the same heading.
int roundLayerKey(const VehicleLook& look);
int turningLayerKey(const VehicleLook& look);
// How far the round and the turning layer reach from the vehicle's centre, in centimetres.
double roundLayerReachCm();
double turningLayerReachCm();
// A bar of a round length with its text ("50 cm") in the bottom-left corner. Measuring the text
// takes Qt's font cache, and most frames would do it only to find that their dirty area misses
// the bar: the measures are kept while the painter's font and the text stay the same.
class ScaleBar {
public:
    // Paints the bar when it reaches into dirty.
    void paint(QPainter& painter, const SceneMapping& mapping, QSize widget, const QRect& dirty);

private:
    std::optional<QFont> font_;
    int textHeight_ = 0;
    QString text_;
    int textWidth_ = 0;
};
// The widget pixels the vehicle covers at a pose, with a margin for its outlines.
QRect vehicleArea(const Pose& pose, const SceneMapping& mapping);

}  // namespace vbrick
