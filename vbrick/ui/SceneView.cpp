#include "ui/SceneView.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "sim/Simulation.h"
#include "ui/BrickGlance.h"
#include "world/Vehicle.h"

namespace vbrick {

namespace {

constexpr double kDegreesPerWheelNotch = 5.0;
constexpr double kZoomPerWheelNotch = 1.25;
// A followed vehicle that comes closer than this part of the width or height to the view's edge
// brings it back to the middle: the view jumps now and then instead of sliding every frame.
constexpr double kFollowMarginShare = 0.2;
constexpr int kOverlayMargin = 6;
constexpr double kNewObstacleSideCm = 10.0;
constexpr double kNewObstacleAheadCm = 30.0;

}  // namespace

SceneView::SceneView(Simulation& simulation, QWidget* parent)
    : QWidget(parent), simulation_(simulation) {
    setObjectName(QStringLiteral("sceneView"));
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral(
        "Mausrad: vergrößern und verkleinern. Leere Fläche ziehen: Ausschnitt verschieben.\n"
        "Doppelklick auf die Fläche: ganze Szene.\n"
        "Fahrzeug und Hindernisse mit der Maus ziehen; Umschalttaste + Mausrad dreht das "
        "Fahrzeug.\n"
        "Ein Hindernis entfernt ein Rechtsklick oder die Entf-Taste."));
    wholeScene_ = new QToolButton(this);
    wholeScene_->setObjectName(QStringLiteral("wholeScene"));
    wholeScene_->setText(QStringLiteral("Ganze Szene"));
    wholeScene_->setToolTip(QStringLiteral("Die ganze Szene zeigen (auch: Doppelklick)"));
    wholeScene_->setFocusPolicy(Qt::TabFocus);
    connect(wholeScene_, &QToolButton::clicked, this, &SceneView::showWholeScene);
    follow_ = new QToolButton(this);
    follow_->setObjectName(QStringLiteral("followVehicle"));
    follow_->setText(QStringLiteral("Fahrzeug folgen"));
    follow_->setToolTip(QStringLiteral(
        "Vergrößert: den Ausschnitt mitführen, wenn das Fahrzeug den Rand erreicht"));
    follow_->setCheckable(true);
    follow_->setFocusPolicy(Qt::TabFocus);
    connect(follow_, &QToolButton::toggled, this, [this](bool on) {
        if (on) followVehicle();
    });
    shown_ = currentLook();
}

VehicleLook SceneView::currentLook() const {
    return vehicleLookOf(simulation_);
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
    return followVehicle() || changed;
}

bool SceneView::followVehicle() {
    if (!follow_->isChecked() || drag_ != Drag::None || mapping_.zoom() <= 1.0) return false;
    const double margin = kFollowMarginShare * std::min(width(), height());
    const QPointF vehicle = simulation_.world().pose().position();
    if (mapping_.shows(vehicle, margin)) return false;
    // At the floor's edge the view can go no further; it is not drawn again for nothing.
    const SceneMapping centred = mapping_.centredOn(vehicle);
    if (QLineF(centred.centreCm(), mapping_.centreCm()).length() * mapping_.scale() < 1.0) {
        return false;
    }
    setMapping(centred);
    return true;
}

void SceneView::showWholeScene() {
    setMapping(SceneMapping(simulation_.world().scene().sizeCm(), size()));
}

void SceneView::setMapping(const SceneMapping& mapping) {
    mapping_ = mapping;
    redrawLayers();
    update();
}

void SceneView::placeOverlays() {
    const QSize whole = wholeScene_->sizeHint();
    const QSize follow = follow_->sizeHint();
    follow_->setGeometry(width() - kOverlayMargin - follow.width(), kOverlayMargin, follow.width(),
                         follow.height());
    wholeScene_->setGeometry(follow_->x() - kOverlayMargin - whole.width(), kOverlayMargin,
                             whole.width(), whole.height());
}

void SceneView::sceneReplaced() {
    selected_.reset();
    drag_ = Drag::None;
    obstaclesShown_ = simulation_.world().scene().obstacles.size();
    shown_ = currentLook();
    showWholeScene();
}

void SceneView::redrawLayers() {
    const Scene& scene = simulation_.world().scene();
    floorKey_ = scene.floor.cacheKey();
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
    // A moving vehicle dirties only its own small area: what lies elsewhere is not painted.
    const QRect dirty = event->rect();
    const qreal ratio = devicePixelRatioF();
    const QRectF layerPart(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(dirty, floor_, layerPart);
    painter.setRenderHint(QPainter::Antialiasing);
    paintObstacles(painter, simulation_.world().scene().obstacles, mapping_, selected_, dirty);
    painter.drawPixmap(dirty, pathLayer_, layerPart);
    paintVehicle(painter, shown_, mapping_);
    paintScaleBar(painter, mapping_, size(), dirty);
}

void SceneView::resizeEvent(QResizeEvent*) {
    // The same floor point stays in the middle at the same zoom.
    mapping_ = SceneMapping(simulation_.world().scene().sizeCm(), size(), mapping_.zoom(),
                            mapping_.centreCm());
    redrawLayers();
    placeOverlays();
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
    } else {
        drag_ = Drag::View;
        viewGrab_ = event->position();
        viewAtGrab_ = mapping_;
        if (selected_) {
            selected_.reset();
            update();
        }
    }
    setCursor(Qt::ClosedHandCursor);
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
        case Drag::View:
            setMapping(viewAtGrab_.panned(event->position() - viewGrab_));
            return;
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

void SceneView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF cm = mapping_.toScene(event->position());
    if (event->button() == Qt::LeftButton && !onVehicle(cm) && !obstacleAt(cm)) showWholeScene();
}

void SceneView::wheelEvent(QWheelEvent* event) {
    // Some systems turn a wheel held with Shift into a sideways one; either way counts.
    const QPoint delta = event->angleDelta();
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
    if (notches == 0.0) return;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Turning the wheel away from oneself turns the vehicle anticlockwise.
        World& world = simulation_.world();
        world.turnTo(world.pose().heading - notches * kDegreesPerWheelNotch);
        refresh();
        emit changedByUser();
        return;
    }
    // Away from oneself zooms in, around the floor point under the mouse.
    setMapping(mapping_.zoomedAt(event->position(), std::pow(kZoomPerWheelNotch, notches)));
}

void SceneView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && selected_) {
        removeObstacle(*selected_);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vbrick
