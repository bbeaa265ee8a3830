#include "ui/SceneView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "sim/Simulation.h"
#include "world/Vehicle.h"

namespace vbrick {

namespace {

constexpr double kDegreesPerWheelNotch = 5.0;
constexpr double kNewObstacleSideCm = 10.0;
constexpr double kNewObstacleAheadCm = 30.0;

}  // namespace

SceneView::SceneView(Simulation& simulation, QWidget* parent)
    : QWidget(parent), simulation_(simulation) {
    setObjectName(QStringLiteral("sceneView"));
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral(
        "Fahrzeug und Hindernisse mit der Maus ziehen, das Fahrzeug mit dem Mausrad drehen.\n"
        "Ein Hindernis entfernt ein Rechtsklick oder die Entf-Taste."));
    shown_ = currentLook();
}

VehicleLook SceneView::currentLook() const {
    const World& world = simulation_.world();
    const Brick& brick = simulation_.engine().brick();
    return {world.pose(), world.turntableDegrees(), brick.motors(), brick.sensors(),
            world.bumperPressed()};
}

bool SceneView::refresh() {
    const World& world = simulation_.world();
    if (world.scene().floor.cacheKey() != floorKey_) {
        sceneReplaced();
        return true;
    }
    bool changed = false;
    if (world.scene().obstacles.size() != obstaclesShown_) {
        // Someone else changed the obstacles; a kept selection could name the wrong one.
        obstaclesShown_ = world.scene().obstacles.size();
        selected_.reset();
        if (drag_ == Drag::Obstacle) drag_ = Drag::None;
        update();
        changed = true;
    }
    const QRect pathArea = extendPath();
    if (!pathArea.isEmpty()) {
        update(pathArea);
        changed = true;
    }
    const VehicleLook look = currentLook();
    if (!(look == shown_)) {
        update(vehicleArea(shown_.pose, mapping_) | vehicleArea(look.pose, mapping_));
        shown_ = look;
        changed = true;
    }
    return changed;
}

void SceneView::sceneReplaced() {
    selected_.reset();
    drag_ = Drag::None;
    obstaclesShown_ = simulation_.world().scene().obstacles.size();
    redrawLayers();
    shown_ = currentLook();
    update();
}

void SceneView::redrawLayers() {
    const Scene& scene = simulation_.world().scene();
    floorKey_ = scene.floor.cacheKey();
    mapping_ = SceneMapping(scene.sizeCm(), size());
    floor_ = paintFloorLayer(scene, mapping_, size(), devicePixelRatioF());
    pathLayer_ = QPixmap(size() * devicePixelRatioF());
    pathLayer_.setDevicePixelRatio(devicePixelRatioF());
    pathLayer_.fill(Qt::transparent);
    pathDrawn_ = 0;
    extendPath();
}

QRect SceneView::extendPath() {
    const std::vector<QPointF>& path = simulation_.world().path();
    if (path.empty()) return {};
    // A path that was started anew is drawn again from its first point.
    const bool restarted = path.size() < pathDrawn_ || path.front() != pathStart_;
    if (restarted) {
        pathLayer_.fill(Qt::transparent);
        pathDrawn_ = 0;
        pathStart_ = path.front();
    }
    QRectF area;
    if (path.size() >= 2 && path.size() > pathDrawn_) {
        const std::size_t from = pathDrawn_ == 0 ? 0 : pathDrawn_ - 1;
        const std::span<const QPointF> stretch(path.data() + from, path.size() - from);
        QPainter painter(&pathLayer_);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPath(painter, stretch, mapping_);
        area = QRectF(mapping_.toWidget(stretch.front()), QSizeF(1, 1));
        for (const QPointF& point : stretch) area |= QRectF(mapping_.toWidget(point), QSizeF(1, 1));
    }
    pathDrawn_ = path.size();
    if (restarted) return rect();
    return area.isEmpty() ? QRect() : area.toAlignedRect().adjusted(-3, -3, 3, 3);
}

void SceneView::clearPath() {
    simulation_.world().clearPath();
    refresh();
}

void SceneView::addObstacle() {
    World& world = simulation_.world();
    const Pose& pose = world.pose();
    const double radians = pose.heading * std::numbers::pi / 180.0;
    const QSizeF floor = world.scene().sizeCm();
    const double margin = kNewObstacleSideCm / 2.0;
    const QPointF centre(std::clamp(pose.x + kNewObstacleAheadCm * std::cos(radians), margin,
                                    std::max(margin, floor.width() - margin)),
                         std::clamp(pose.y + kNewObstacleAheadCm * std::sin(radians), margin,
                                    std::max(margin, floor.height() - margin)));
    selected_ = world.addObstacle(
        Obstacle::rectangle(centre, QSizeF(kNewObstacleSideCm, kNewObstacleSideCm)));
    obstaclesShown_ = world.scene().obstacles.size();
    userChange();
}

void SceneView::removeObstacle(std::size_t index) {
    simulation_.world().removeObstacle(index);
    obstaclesShown_ = simulation_.world().scene().obstacles.size();
    selected_.reset();
    drag_ = Drag::None;
    userChange();
}

void SceneView::userChange() {
    update();
    refresh();
    emit changedByUser();
}

std::optional<std::size_t> SceneView::obstacleAt(QPointF cm) const {
    const std::vector<Obstacle>& obstacles = simulation_.world().scene().obstacles;
    // The one painted last lies on top.
    for (std::size_t i = obstacles.size(); i-- > 0;) {
        const Obstacle& obstacle = obstacles[i];
        if (obstacle.shape == Obstacle::Shape::Circle) {
            const QPointF offset = cm - obstacle.centre;
            const double radius = obstacle.size.width() / 2.0;
            if (QPointF::dotProduct(offset, offset) <= radius * radius) return i;
        } else if (obstacle.bounds().contains(cm)) {
            return i;
        }
    }
    return std::nullopt;
}

bool SceneView::onVehicle(QPointF cm) const {
    const QPointF offset = cm - simulation_.world().pose().position();
    return std::hypot(offset.x(), offset.y()) <= vehicle::kBodyRadiusCm;
}

void SceneView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, floor_);
    painter.setRenderHint(QPainter::Antialiasing);
    paintObstacles(painter, simulation_.world().scene().obstacles, mapping_, selected_);
    painter.drawPixmap(0, 0, pathLayer_);
    paintVehicle(painter, shown_, mapping_);
}

void SceneView::resizeEvent(QResizeEvent*) {
    redrawLayers();
}

void SceneView::mousePressEvent(QMouseEvent* event) {
    const QPointF cm = mapping_.toScene(event->position());
    const std::optional<std::size_t> obstacle = obstacleAt(cm);
    if (event->button() == Qt::RightButton) {
        if (obstacle) removeObstacle(*obstacle);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (onVehicle(cm)) {
        drag_ = Drag::Vehicle;
        grabOffsetCm_ = cm - simulation_.world().pose().position();
    } else if (obstacle) {
        drag_ = Drag::Obstacle;
        selected_ = obstacle;
        grabOffsetCm_ = cm - simulation_.world().scene().obstacles[*obstacle].centre;
        update();
    } else if (selected_) {
        selected_.reset();
        update();
    }
    if (drag_ != Drag::None) setCursor(Qt::ClosedHandCursor);
}

void SceneView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF target = mapping_.toScene(event->position()) - grabOffsetCm_;
    switch (drag_) {
        case Drag::Vehicle:
            simulation_.world().place(target);
            break;
        case Drag::Obstacle: {
            // An obstacle stays on the floor, where it can be seen and taken again.
            const QSizeF floor = simulation_.world().scene().sizeCm();
            simulation_.world().moveObstacle(*selected_,
                                             QPointF(std::clamp(target.x(), 0.0, floor.width()),
                                                     std::clamp(target.y(), 0.0, floor.height())));
            update();
            break;
        }
        case Drag::None:
            return;
    }
    refresh();
    emit changedByUser();
}

void SceneView::mouseReleaseEvent(QMouseEvent*) {
    drag_ = Drag::None;
    unsetCursor();
}

void SceneView::wheelEvent(QWheelEvent* event) {
    // Turning the wheel away from oneself turns the vehicle anticlockwise.
    const double degrees = -event->angleDelta().y() / 120.0 * kDegreesPerWheelNotch;
    if (degrees == 0.0) return;
    World& world = simulation_.world();
    world.turnTo(world.pose().heading + degrees);
    refresh();
    emit changedByUser();
}

void SceneView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && selected_) {
        removeObstacle(*selected_);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vbrick
