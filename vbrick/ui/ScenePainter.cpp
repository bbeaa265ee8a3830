/*
 * Draws the scene in widget pixels, with a SceneMapping turning floor centimetres into pixels: the
 * floor as a pixmap of its own, then walls, obstacles, path, vehicle and scale bar through a
 * painter the caller supplies. The vehicle comes in three parts painted in order: the round body,
 * the parts that turn with the heading, and the turntable arm with the sensor spots on top. The
 * layer keys number the looks of the first two parts, and the reach functions give their radius in
 * centimetres. Walls, obstacles and the scale bar are skipped where they miss the dirty rectangle.
 * The functions expect a painter in plain widget coordinates; the vehicle's own coordinates hold
 * only inside paintAround.
 */
#include "ui/ScenePainter.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/Colours.h"
#include "world/ObstacleShapes.h"
#include "world/Vehicle.h"

namespace vbrick {

namespace {

const QColor kOutside(96, 96, 96);
const QColor kWall(64, 64, 64);
const QColor kObstacle(160, 82, 45, 230);
const QColor kPath(255, 127, 14, 210);
const QColor kBody(250, 215, 80, 235);
const QColor kOutline(70, 55, 10);
const QColor kWheelIdle(48, 48, 48);
const QColor kScaleBarBack(255, 255, 255, 200);
const QColor kSelected(255, 230, 0);
// How far the selection's mark reaches beyond a wall or an obstacle, in pixels.
constexpr double kSelectedOutline = 1.5;

// The radius of the bumper stroke's middle line: with a stroke 1 cm wide it covers 0.1 to 1.1 cm
// beyond the body, so a narrow gap stays between them.
constexpr double kBumperRadiusCm = vehicle::kBodyRadiusCm + 0.6;
constexpr double kBumperWidthCm = 1.0;
constexpr double kWheelLengthCm = 6.0;
constexpr double kWheelWidthCm = 2.0;
constexpr double kTurntableRadiusCm = 3.2;
constexpr double kSensorSpotRadiusCm = 1.1;
// The scale bar is at most this long, and at most a third of the widget's width.
constexpr double kScaleBarMostPixels = 120.0;
constexpr int kScaleBarMargin = 8;

bool sameSensors(const SensorState& a, const SensorState& b) {
    return a.kind == b.kind && a.mode == b.mode && a.reading == b.reading;
}

// The width counts in pixels whatever the painter's scale. Inside paintAround an ordinary pen of
// width 1 would come out 1 cm thick.
QPen cosmeticPen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCosmetic(true);
    return pen;
}

// A wheel beside the body; a running one is coloured and shows which way it turns.
void paintWheel(QPainter& painter, double lateralCm, const MotorState& motor) {
    // The wheel lies along x, the driving direction, and lateralCm moves it sideways along y.
    const QRectF wheel(-kWheelLengthCm / 2.0, lateralCm - kWheelWidthCm / 2.0, kWheelLengthCm,
                       kWheelWidthCm);
    painter.setPen(cosmeticPen(Qt::black, 1.0));
    painter.setBrush(motor.on ? motorColour(motor.forward) : kWheelIdle);
    painter.drawRoundedRect(wheel, 0.5, 0.5);
    if (!motor.on) return;
    // The sign alone turns the arrow round: forward has its tip at 2 and its base at -0.8,
    // backward its tip at -2 and its base at 0.8.
    const double tip = motor.forward ? 2.0 : -2.0;
    const QPointF arrow[] = {
        {tip, lateralCm}, {-tip * 0.4, lateralCm - 0.7}, {-tip * 0.4, lateralCm + 0.7}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow, 3);
}

enum class BumperState { Unused, Free, Pressed };

// bumperPressed counts only while at least one touch sensor is connected; otherwise the bumper
// looks unused even when it is pressed.
BumperState bumperState(const VehicleLook& look) {
    const bool touchConnected =
        std::any_of(look.sensors.begin(), look.sensors.end(),
                    [](const SensorState& s) { return s.kind == SensorKind::Touch; });
    if (!touchConnected) return BumperState::Unused;
    return look.bumperPressed ? BumperState::Pressed : BumperState::Free;
}

QColor bumperColour(BumperState state) {
    switch (state) {
        case BumperState::Free:
            return {32, 64, 128};
        case BumperState::Pressed:
            return {230, 0, 0};
        case BumperState::Unused:
            break;
    }
    return {128, 128, 128};
}

void paintBumper(QPainter& painter, const VehicleLook& look) {
    // Not a cosmetic pen: the bumper's width is in centimetres and grows with the zoom, unlike the
    // outlines.
    QPen pen(bumperColour(bumperState(look)), kBumperWidthCm);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF circle(-kBumperRadiusCm, -kBumperRadiusCm, 2 * kBumperRadiusCm,
                        2 * kBumperRadiusCm);
    // Qt counts arc angles counter-clockwise in sixteenths of a degree.
    const int half = static_cast<int>(vehicle::kBumperHalfAngleDegrees * 16);
    // Angle 0 points along +x, which is ahead, so starting at -half and sweeping 2 * half centres
    // the arc on the front. A half angle of 60 degrees would start at -960 and sweep 1920.
    painter.drawArc(circle, -half, 2 * half);
}

// Off, forward or backward: what a wheel or the turntable shows of its motor.
int motorLook(const MotorState& motor) {
    // A stopped motor gives 0 whatever its direction, so changing the direction of a motor at rest
    // leaves the layer keys alone. The results 0 to 2 serve as base-3 digits in turningLayerKey.
    if (!motor.on) return 0;
    return motor.forward ? 1 : 2;
}

void paintTurntableDisc(QPainter& painter, const VehicleLook& look) {
    const MotorState& motor = look.motors[1];
    painter.setPen(cosmeticPen(kOutline, 1.0));
    painter.setBrush(motor.on ? motorColour(motor.forward).lighter(150) : QColor(210, 210, 210));
    painter.drawEllipse(QPointF(0, 0), kTurntableRadiusCm, kTurntableRadiusCm);
}

void paintTurntableArm(QPainter& painter, const VehicleLook& look) {
    // Adds to the heading already set by paintAround, so the turntable's angle is relative to the
    // vehicle. The rotation stays on the painter until paintAround restores it.
    painter.rotate(look.turntableDegrees);
    painter.setPen(cosmeticPen(kOutline, 2.0));
    painter.drawLine(QPointF(0, 0), QPointF(kTurntableRadiusCm, 0));
}

// Paints in the vehicle's own centimetres around centre; turned with it for the parts that turn.
template <typename Paint>
void paintAround(QPainter& painter, QPointF centre, double scale, double heading, Paint paint) {
    // The saved state lets paint change pen, brush and rotation freely. Qt applies the last
    // transformation to the points first: they are turned, then scaled to pixels, then moved to
    // the centre; another order would swing the vehicle around the wrong point.
    painter.save();
    painter.translate(centre);
    painter.scale(scale, scale);
    // Headings grow clockwise on screen, as Qt's rotation does; +x is ahead, +y to the right.
    painter.rotate(heading);
    paint();
    painter.restore();
}

QColor spotColour(const SensorState& sensor) {
    // In this mode the reading is a yes or no: anything but 0 shows dark.
    if (sensor.mode == SensorMode::State)
        return sensor.reading != 0 ? QColor(30, 30, 30) : Qt::white;
    // Light readings run from about 30 (black) to 60 (white).
    const double brightness = std::clamp((sensor.reading - 30) / 30.0, 0.0, 1.0);
    // A reading of 45 gives 0.5 and grey 127; the clamp turns 20 into black and 70 into white, so
    // the colour stays within 0 to 255.
    const int grey = static_cast<int>(brightness * 255);
    return {grey, grey, grey};
}

void paintSensorSpots(QPainter& painter, const VehicleLook& look, const SceneMapping& mapping) {
    // Below about 3.6 pixels per cm the spots stop shrinking and keep a radius of 4 pixels. They
    // are placed and sized in widget pixels, so this must run outside paintAround; the pose is
    // already worked into the positions.
    const double radius = std::max(4.0, kSensorSpotRadiusCm * mapping.scale());
    const auto positions = sensorPositions(look.pose);
    for (int i = 0; i < spirit::kSensorCount; ++i) {
        const SensorState& sensor = look.sensors[static_cast<std::size_t>(i)];
        const QPointF centre = mapping.toWidget(positions[static_cast<std::size_t>(i)]);
        if (sensor.kind != SensorKind::Light) continue;
        painter.setPen(QPen(sensorColour(i), 2.0));
        painter.setBrush(spotColour(sensor));
        painter.drawEllipse(centre, radius, radius);
    }
}

// Where a sensor with nothing connected would look down, a small dot of the same size at any
// scale; in the vehicle's own centimetres, turned with it.
void paintUnusedSensorDots(QPainter& painter, const VehicleLook& look, double scale) {
    constexpr double kDotPixels = 1.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    for (int i = 0; i < spirit::kSensorCount; ++i) {
        if (look.sensors[static_cast<std::size_t>(i)].kind != SensorKind::None) continue;
        // Sensor 0 lies one spacing to the left of the axis, sensor 1 on it and sensor 2 one
        // spacing to the right.
        const QPointF spot(vehicle::kSensorAheadCm, (i - 1) * vehicle::kSensorSpacingCm);
        // The painter multiplies by the scale again, which leaves the radius at 1.5 pixels.
        painter.drawEllipse(spot, kDotPixels / scale, kDotPixels / scale);
    }
}

}  // namespace

// Sensors count as equal by kind, mode and reading. std::equal takes its length from this look's
// sensors, so the other look needs at least as many.
bool VehicleLook::operator==(const VehicleLook& other) const {
    return pose == other.pose && turntableDegrees == other.turntableDegrees &&
           motors == other.motors && bumperPressed == other.bumperPressed &&
           std::equal(sensors.begin(), sensors.end(), other.sensors.begin(), sameSensors);
}

QPixmap paintFloorLayer(const Scene& scene, const SceneMapping& mapping, QSize size,
                        qreal devicePixelRatio) {
    // The pixmap is sized in device pixels while the painter works in widget pixels: a 400 by 300
    // widget at ratio 2 gets 800 by 600.
    QPixmap layer(size * devicePixelRatio);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(kOutside);
    QPainter painter(&layer);
    // Only the part of the floor image in sight is scaled: zoomed in, the whole of it would take
    // far more memory than the widget.
    const QRectF floor = mapping.floorRect();
    const QRectF visible = floor & QRectF(QPointF(), QSizeF(size));
    // Image pixels per widget pixel, taken from the width and used for both axes, which relies on
    // the image having the floor's aspect.
    const double imagePerWidget = scene.floor.width() / floor.width();
    // Rounded outwards to whole image pixels so that no visible edge is lost, then cut to the
    // image, since rounding may step beyond it.
    const QRect source = QRectF((visible.topLeft() - floor.topLeft()) * imagePerWidget,
                                visible.size() * imagePerWidget)
                             .toAlignedRect() &
                         scene.floor.rect();
    if (!source.isEmpty()) {
        // Worked back from the rounded source, not from the visible part, or the image would shift
        // by a fraction of its pixels. At 0.5 image pixels per widget pixel, a view starting 3
        // pixels into the floor needs image column 1.5; the source starts at 1 and the target at
        // 2, one pixel outside the view.
        const QRectF target(floor.topLeft() + QPointF(source.topLeft()) / imagePerWidget,
                            QSizeF(source.size()) / imagePerWidget);
        const QSize targetPixels = (target.size() * devicePixelRatio).toSize();
        // A sliver of floor at the widget's edge can round to no pixels at all, which leaves
        // nothing to scale.
        if (!targetPixels.isEmpty()) {
            painter.drawImage(target,
                              scene.floor.copy(source).scaled(targetPixels, Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation));
        }
    }
    return layer;
}

namespace {

// Never thinner than two pixels, so that a wall stays in sight at the whole scene's scale.
double wallPixels(const SceneMapping& mapping) {
    return std::max(2.0, kWallThicknessCm * mapping.scale());
}

}  // namespace

QRect wallArea(const Wall& wall, const SceneMapping& mapping) {
    // The selection's outline is counted for every wall, so the area is the same before and after
    // a wall is selected. A stroke of 2 pixels gives ceil(1 + 1.5) = 3.
    const int margin = static_cast<int>(std::ceil(wallPixels(mapping) / 2.0 + kSelectedOutline));
    // A wall may run leftwards or upwards, which gives a negative size until normalized. A level
    // or upright wall has no height or width of its own; the margin makes its area non-empty, as
    // intersects needs.
    return QRectF(mapping.toWidget(wall.from), mapping.toWidget(wall.to))
        .normalized()
        .toAlignedRect()
        .adjusted(-margin, -margin, margin, margin);
}

void paintWalls(QPainter& painter, std::span<const Wall> walls, const SceneMapping& mapping,
                std::optional<std::size_t> selected, const QRect& dirty) {
    const double width = wallPixels(mapping);
    QPen pen(kWall, width);
    pen.setCapStyle(Qt::RoundCap);
    QPen highlight(kSelected, width + 2 * kSelectedOutline);
    highlight.setCapStyle(Qt::RoundCap);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const Wall& wall = walls[i];
        if (!wallArea(wall, mapping).intersects(dirty)) continue;
        const QLineF line(mapping.toWidget(wall.from), mapping.toWidget(wall.to));
        // With nothing selected the optional is empty and equals no index. The wider highlight
        // goes down first, so the wall drawn over it leaves a rim of 1.5 pixels on each side.
        if (i == selected) {
            painter.setPen(highlight);
            painter.drawLine(line);
        }
        painter.setPen(pen);
        painter.drawLine(line);
    }
}

void paintObstacles(QPainter& painter, const std::vector<Obstacle>& obstacles,
                    const SceneMapping& mapping, std::optional<std::size_t> selected,
                    const QRect& dirty) {
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const Obstacle& obstacle = obstacles[i];
        // The mapping scales both axes alike and never turns, so the top left corner and the
        // scaled size are enough.
        const QRectF bounds(mapping.toWidget(obstacle.bounds().topLeft()),
                            obstacle.bounds().size() * mapping.scale());
        // The outline reaches a little beyond the bounds.
        if (!bounds.adjusted(-2, -2, 2, 2).intersects(dirty)) continue;
        painter.setBrush(kObstacle);
        // The outline is centred on the edge: 3 pixels wide when selected, it reaches 1.5
        // outwards, as a wall's highlight does and within the 2 pixels allowed above.
        QPen outline(i == selected ? kSelected : kObstacle.darker(180),
                     i == selected ? 2 * kSelectedOutline : 1.5);
        painter.setPen(outline);
        obstacleKind(obstacle.shape).draw(painter, bounds);
    }
}

void paintPath(QPainter& painter, std::span<const QPointF> points, const SceneMapping& mapping) {
    if (points.size() < 2) return;
    QPen pen(kPath, 2.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // A long path is stroked in pieces: one stroke of thousands of points makes the rasterizer
    // take megabytes at once, which the allocator then keeps for good.
    constexpr std::size_t kPointsPerStroke = 256;
    QPolygonF line;
    for (std::size_t first = 0; first + 1 < points.size(); first += kPointsPerStroke) {
        // The extra point is shared with the next piece, or the path would have gaps. 600 points
        // make strokes of 0 to 256, 256 to 512 and 512 to 599; a single point left over is already
        // the end of the stroke before it.
        const std::size_t end = std::min(points.size(), first + kPointsPerStroke + 1);
        line.clear();
        for (std::size_t i = first; i < end; ++i) line << mapping.toWidget(points[i]);
        painter.drawPolyline(line);
    }
}

void paintVehicleRound(QPainter& painter, const VehicleLook& look, QPointF centre, double scale) {
    // Painted without the heading, since a disc looks the same at any angle; only the turntable
    // motor's look changes this part.
    paintAround(painter, centre, scale, 0.0, [&] {
        painter.setPen(cosmeticPen(kOutline, 1.5));
        painter.setBrush(kBody);
        painter.drawEllipse(QPointF(0, 0), vehicle::kBodyRadiusCm, vehicle::kBodyRadiusCm);
        paintTurntableDisc(painter, look);
    });
}

void paintVehicleTurning(QPainter& painter, const VehicleLook& look, QPointF centre, double scale) {
    paintAround(painter, centre, scale, look.pose.heading, [&] {
        const double half = vehicle::kWheelBaseCm / 2.0;
        // Motor 0 drives the wheel on the left, at negative y, and motor 2 the one on the right;
        // motor 1 is the turntable.
        paintWheel(painter, -half, look.motors[0]);
        paintWheel(painter, half, look.motors[2]);
        const QPointF ahead[] = {{6.8, 0.0}, {4.6, -1.6}, {4.6, 1.6}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(kOutline);
        painter.drawPolygon(ahead, 3);
        paintBumper(painter, look);
        paintUnusedSensorDots(painter, look, scale);
    });
}

void paintVehicleMoving(QPainter& painter, const VehicleLook& look, const SceneMapping& mapping) {
    paintAround(painter, mapping.toWidget(look.pose.position()), mapping.scale(), look.pose.heading,
                [&] { paintTurntableArm(painter, look); });
    // Comes after paintAround has restored the painter, because the spots are given in widget
    // pixels.
    paintSensorSpots(painter, look, mapping);
}

// The order matters: the turntable's disc would cover the arm if it were painted later, and the
// sensor spots must lie above the body.
void paintVehicle(QPainter& painter, const VehicleLook& look, const SceneMapping& mapping) {
    const QPointF centre = mapping.toWidget(look.pose.position());
    paintVehicleRound(painter, look, centre, mapping.scale());
    paintVehicleTurning(painter, look, centre, mapping.scale());
    paintVehicleMoving(painter, look, mapping);
}

int roundLayerKey(const VehicleLook& look) {
    return motorLook(look.motors[1]);
}

// Whatever changes the picture made by paintVehicleTurning, apart from heading and scale, must
// have its place in this number, or two different looks would share a key.
int turningLayerKey(const VehicleLook& look) {
    int unusedSensors = 0;
    for (std::size_t i = 0; i < look.sensors.size(); ++i) {
        // One bit for each sensor port with nothing connected, matching the dots drawn by
        // paintUnusedSensorDots.
        if (look.sensors[i].kind == SensorKind::None) unusedSensors |= 1 << i;
    }
    // Each of the first three parts runs from 0 to 2, so the weights 1, 3, 9 and 27 keep all
    // combinations apart. Left wheel forward, right wheel backward, bumper free and only sensor 2
    // unused give 1 + 6 + 9 + 27 * 4 = 124.
    return motorLook(look.motors[0]) + 3 * motorLook(look.motors[2]) +
           9 * static_cast<int>(bumperState(look)) + 27 * unusedSensors;
}

// In centimetres only; the body's outline, 1.5 pixels wide at any scale, reaches 0.75 pixels
// further.
double roundLayerReachCm() {
    return vehicle::kBodyRadiusCm;
}

double turningLayerReachCm() {
    // The outer edge of the bumper's stroke, half its width beyond its middle line.
    return kBumperRadiusCm + kBumperWidthCm / 2.0;
}

void ScaleBar::paint(QPainter& painter, const SceneMapping& mapping, QSize widget,
                     const QRect& dirty) {
    // Text is measured only when the font or the label changes. Clearing the text makes the
    // comparison below fail, so the width is measured anew in the new font.
    if (font_ != painter.font()) {
        font_ = painter.font();
        textHeight_ = QFontMetrics(*font_).height();
        text_.clear();
    }
    // A frame whose dirty area misses the band along the bottom that holds the bar leaves here.
    const QRect band(kScaleBarMargin, widget.height() - kScaleBarMargin - textHeight_ - 10,
                     widget.width(), textHeight_ + 10);
    if (!band.intersects(dirty)) return;
    // In a widget 300 pixels wide the limit is 100 pixels; at 3 pixels per cm the bar then stands
    // for 20 cm and is 60 pixels long, as 50 cm would take 150.
    const double lengthCm =
        scaleBarCm(mapping.scale(), std::min(kScaleBarMostPixels, widget.width() / 3.0));
    const double length = lengthCm * mapping.scale();
    const QString text = scaleBarText(lengthCm);
    if (text != text_) {
        text_ = text;
        textWidth_ = QFontMetrics(*font_).horizontalAdvance(text);
    }
    // The 18 pixels are three gaps of 6: before the bar, between bar and text, and after the text.
    const QRect box(band.topLeft(),
                    QSize(static_cast<int>(std::ceil(length)) + textWidth_ + 18, band.height()));
    // The band spans the widget, so this second test spares the drawing when only the part beside
    // the box is dirty.
    if (!box.intersects(dirty)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kScaleBarBack);
    painter.drawRect(box);
    const double baseline = box.bottom() - 5.0;
    const double left = box.left() + 6.0;
    painter.setPen(QPen(Qt::black, 2.0));
    painter.drawLine(QPointF(left, baseline), QPointF(left + length, baseline));
    painter.drawLine(QPointF(left, baseline - 5.0), QPointF(left, baseline));
    painter.drawLine(QPointF(left + length, baseline - 5.0), QPointF(left + length, baseline));
    painter.drawText(QPointF(left + length + 6.0, baseline - 1.0), text);
    painter.restore();
}

QRect vehicleArea(const Pose& pose, const SceneMapping& mapping) {
    // Heading plays no part: the square encloses the whole bumper circle, so it holds for any
    // turn. The extra centimetre covers the outer half of the bumper's stroke, and the 4 pixels
    // leave room that does not shrink with the scale.
    const double radius = (kBumperRadiusCm + 1.0) * mapping.scale() + 4.0;
    const QPointF centre = mapping.toWidget(pose.position());
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius).toAlignedRect();
}

}  // namespace vbrick
