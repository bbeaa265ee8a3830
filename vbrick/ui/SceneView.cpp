/*
 * Shows the simulated world in a widget and turns mouse, wheel and key input into changes to it.
 * Vehicle moves go straight to the world, while walls and obstacles are changed through the
 * editor, whose change signal brings the view up to date. The floor and the way driven are kept as
 * pictures made for the current mapping, so a new mapping has to rebuild them. refresh() compares
 * the world with what was last shown and marks the areas that differ, and paintEvent() draws the
 * vehicle from that remembered look. The drag state, set on a press and cleared on release,
 * decides what a mouse movement does and holds back following and deleting.
 */
#include "ui/SceneView.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>

#include "sim/Simulation.h"
#include "ui/BrickGlance.h"
#include "world/ObstacleShapes.h"
#include "world/SceneEditLimits.h"
#include "world/SceneFile.h"
#include "world/Vehicle.h"

namespace vbrick {

namespace {

constexpr double kDegreesPerWheelNotch = 5.0;
// Notches multiply: two away from oneself zoom by 1.25 * 1.25 = 1.5625, and two back by 0.64,
// which cancels them.
constexpr double kZoomPerWheelNotch = 1.25;
// A followed vehicle that comes closer than this part of the width or height to the view's edge
// brings it back to the middle: the view jumps now and then instead of sliding every frame.
constexpr double kFollowMarginShare = 0.2;
constexpr int kOverlayMargin = 6;
// A press this near a wall takes it, however thin it is drawn.
constexpr double kWallGripPixels = 4.0;
// A wall drawn to within this of another wall's end ends there.
constexpr double kSnapPixels = 8.0;
// The way's newest stretch is hidden under the vehicle's body while it lies this near the
// vehicle's centre, within the body by more than the line's width.
constexpr double kHiddenPathCm = vehicle::kBodyRadiusCm - 1.5;

// Projects the point onto the line through a and b and clamps the foot to the segment, so beyond
// an end the distance to that end counts. From (0,0) to (10,0), the point (13,4) gives t = 1.3,
// clamped to 1, and a distance of 5. A segment without length is treated as the point a, which
// avoids dividing by zero.
double distanceToSegment(QPointF point, QPointF a, QPointF b) {
    const QPointF along = b - a;
    const double lengthSquared = QPointF::dotProduct(along, along);
    const double t =
        lengthSquared == 0.0
            ? 0.0
            : std::clamp(QPointF::dotProduct(point - a, along) / lengthSquared, 0.0, 1.0);
    return QLineF(point, a + t * along).length();
}

}  // namespace

SceneView::SceneView(Simulation& simulation, SceneEditor& editor, QWidget* parent)
    : QWidget(parent), simulation_(simulation), editor_(editor) {
    setObjectName(QStringLiteral("sceneView"));
    // The Delete key reaches the view only while it has the focus. A click gives it the focus, and
    // the two buttons take it only by Tab, so clicking them leaves it here.
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background before painting, so paintEvent() has to cover every dirty
    // pixel itself; the floor picture does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral(
        "Mausrad: vergrößern und verkleinern. Leere Fläche ziehen: Ausschnitt verschieben.\n"
        "Doppelklick auf die Fläche: ganze Szene.\n"
        "Fahrzeug, Wände und Hindernisse mit der Maus ziehen; Umschalttaste + Mausrad dreht das "
        "Fahrzeug.\n"
        "Eine Wand oder ein Hindernis entfernt ein Rechtsklick oder, angeklickt, die Entf-Taste."));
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
    // An edit can alter the picture anywhere, and refresh() looks only at the scene number, the
    // way and the vehicle, so the whole widget is marked as well.
    connect(&editor_, &SceneEditor::changed, this, [this] {
        update();
        refresh();
        Q_EMIT changedByUser();
    });
    connect(&editor_, &SceneEditor::selectionChanged, this, qOverload<>(&SceneView::update));
}

VehicleLook SceneView::currentLook() const {
    return vehicleLookOf(simulation_);
}

bool SceneView::refresh() {
    // sceneShown_ is empty until a scene was shown, and an empty optional differs from every
    // number, so the first refresh takes this branch too.
    if (simulation_.world().sceneNumber() != sceneShown_) {
        sceneReplaced();
        return true;
    }
    bool changed = false;
    const QRect pathArea = extendPath();
    if (!pathArea.isEmpty()) {
        update(pathArea);
        changed = true;
    }
    const VehicleLook look = currentLook();
    if (!(look == shown_)) {
        // The old area is repainted to wipe the vehicle from where it stood, the new one to show
        // it where it is now.
        update(vehicleArea(shown_.pose, mapping_) | vehicleArea(look.pose, mapping_));
        shown_ = look;
        changed = true;
    }
    // followVehicle() stands first so that it runs even when something has already changed; the
    // other way round, || would skip it.
    return followVehicle() || changed;
}

bool SceneView::followVehicle() {
    // At zoom 1 there is nothing to follow, and during a drag the floor must not shift under the
    // mouse.
    if (!follow_->isChecked() || drag_ != Drag::None || mapping_.zoom() <= 1.0) return false;
    // The smaller side sets the margin for all four edges: a view of 640 by 480 pixels gets 96.
    const double margin = kFollowMarginShare * std::min(width(), height());
    const QPointF vehicle = simulation_.world().pose().position();
    if (mapping_.shows(vehicle, margin)) return false;
    // At the floor's edge the view can go no further; it is not drawn again for nothing.
    const SceneMapping centred = mapping_.centredOn(vehicle);
    // The distance in centimetres times the scale is the shift in pixels. At 4 pixels per
    // centimetre, a shift of 0.2 cm is 0.8 pixels and leaves the view as it is.
    if (QLineF(centred.centreCm(), mapping_.centreCm()).length() * mapping_.scale() < 1.0) {
        return false;
    }
    setMapping(centred);
    return true;
}

void SceneView::showWholeScene() {
    setMapping(SceneMapping(simulation_.world().scene().sizeCm(), size()));
}

// Zooming, panning and following change the mapping through here, because both layers hold pixels
// of the old mapping and would no longer fit the walls and the vehicle drawn over them.
void SceneView::setMapping(const SceneMapping& mapping) {
    mapping_ = mapping;
    redrawLayers();
    update();
}

// Places the buttons from the right edge inwards. follow_ has to come first, since the other
// button's place is reckoned from its x: in a width of 640, hints of 100 and 80 give x = 534 and
// then 448.
void SceneView::placeOverlays() {
    const QSize whole = wholeScene_->sizeHint();
    const QSize follow = follow_->sizeHint();
    follow_->setGeometry(width() - kOverlayMargin - follow.width(), kOverlayMargin, follow.width(),
                         follow.height());
    wholeScene_->setGeometry(follow_->x() - kOverlayMargin - whole.width(), kOverlayMargin,
                             whole.width(), whole.height());
}

void SceneView::sceneReplaced() {
    // A drag that was under way refers to an item or a position in the old scene and must not go
    // on in the new one.
    drag_ = Drag::None;
    sceneShown_ = simulation_.world().sceneNumber();
    editor_.follow();
    shown_ = currentLook();
    showWholeScene();
}

void SceneView::redrawLayers() {
    const Scene& scene = simulation_.world().scene();
    floor_ = paintFloorLayer(scene, mapping_, size(), devicePixelRatioF());
    // The picture is sized in device pixels, 960 by 720 for a widget of 640 by 480 at a ratio of
    // 1.5. With the ratio set on it, painting still uses widget coordinates.
    pathLayer_ = QPixmap(size() * devicePixelRatioF());
    pathLayer_.setDevicePixelRatio(devicePixelRatioF());
    pathLayer_.fill(Qt::transparent);
    // With nothing counted as drawn, extendPath() draws the whole way again and does not hold back
    // the stretch under the vehicle. The area it answers is not needed, because a new mapping or
    // size repaints the whole widget.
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
    if (!restarted && newestStretchHidden(path)) return {};
    QRectF area;
    if (path.size() >= 2 && path.size() > pathDrawn_) {
        // Begins at the last point already drawn, so that the new stretch joins the old line. With
        // 5 points drawn and 8 in the path, it runs from index 4 to 7 and adds three lines.
        const std::size_t from = pathDrawn_ == 0 ? 0 : pathDrawn_ - 1;
        const std::span<const QPointF> stretch(path.data() + from, path.size() - from);
        QPainter painter(&pathLayer_);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPath(painter, stretch, mapping_);
        // Each point counts as a rectangle of one pixel, since uniting a QRectF with one of no
        // size would leave the point out.
        area = QRectF(mapping_.toWidget(stretch.front()), QSizeF(1, 1));
        for (const QPointF& point : stretch) area |= QRectF(mapping_.toWidget(point), QSizeF(1, 1));
    }
    pathDrawn_ = path.size();
    // The wiped line may have run anywhere, so the whole widget is repainted.
    if (restarted) return rect();
    // The box encloses only the points; the 3 pixels leave room for the width of the line.
    return area.isEmpty() ? QRect() : area.toAlignedRect().adjusted(-3, -3, 3, 3);
}

bool SceneView::newestStretchHidden(const std::vector<QPointF>& path) {
    // The body hides all of the stretch when it hides its points: the disc holds the lines
    // between them too.
    const QPointF vehicle = simulation_.world().pose().position();
    // Each call remembers the position for the next one. A second call at the same position
    // therefore answers false, and the stretch held back while driving is drawn as soon as the
    // vehicle stops.
    const bool standing = vehicle == pathCheckedAt_;
    pathCheckedAt_ = vehicle;
    // The check for 0 also keeps pathDrawn_ - 1 below from leaving the path. The caller has
    // already ruled out that more points are drawn than the path holds.
    if (standing || pathDrawn_ == 0) return false;
    return std::all_of(
        path.begin() + static_cast<std::ptrdiff_t>(pathDrawn_ - 1), path.end(),
        [vehicle](QPointF point) { return QLineF(point, vehicle).length() <= kHiddenPathCm; });
}

void SceneView::clearPath() {
    simulation_.world().clearPath();
    refresh();
}

void SceneView::setDrawingWalls(bool drawing) {
    drawingWalls_ = drawing;
    // Switching the mode in the middle of a wall drops that wall: it was never handed to the
    // editor, so a repaint is enough to remove it.
    if (drag_ == Drag::Wall) {
        drag_ = Drag::None;
        update();
    }
    if (drawing) {
        setCursor(Qt::CrossCursor);
    } else {
        unsetCursor();
    }
}

// Answers an index only if the selection is of the asked kind; otherwise selecting wall 2 would
// make obstacle 2 stand out as well.
std::optional<std::size_t> SceneView::selectedOf(SceneItem::Kind kind) const {
    const std::optional<SceneItem>& selection = editor_.selection();
    if (!selection || selection->kind != kind) return std::nullopt;
    return selection->index;
}

std::optional<SceneItem> SceneView::itemAt(QPointF cm) const {
    const Scene& scene = simulation_.world().scene();
    // Obstacles lie above the walls, and the one painted last on top.
    for (std::size_t i = scene.obstacles.size(); i-- > 0;) {
        if (obstacleContains(scene.obstacles[i], cm))
            return SceneItem{SceneItem::Kind::Obstacle, i};
    }
    // The pixels of grip are converted to centimetres, so a wall is equally easy to hit at any
    // zoom: 4 pixels are 2 cm at a scale of 2 and 0.5 cm at a scale of 8.
    const double grip = kWallThicknessCm / 2.0 + kWallGripPixels / mapping_.scale();
    for (std::size_t i = scene.walls.size(); i-- > 0;) {
        if (distanceToSegment(cm, scene.walls[i].from, scene.walls[i].to) <= grip) {
            return SceneItem{SceneItem::Kind::Wall, i};
        }
    }
    return std::nullopt;
}

QPointF SceneView::wallEnd(QPointF pixels) const {
    const Scene& scene = simulation_.world().scene();
    const QPointF cm = keptOnFloor(scene, mapping_.toScene(pixels));
    // The limit shrinks to each closer end found, so the nearest one wins. At 4 pixels per
    // centimetre it starts at 2 cm; of ends 1.5 and 1 cm away, the second is taken. The wall being
    // drawn is not yet in the scene and cannot snap to its own start.
    double nearest = kSnapPixels / mapping_.scale();
    QPointF end = cm;
    for (const Wall& wall : scene.walls) {
        for (const QPointF candidate : {wall.from, wall.to}) {
            const double distance = QLineF(cm, candidate).length();
            if (distance <= nearest) {
                nearest = distance;
                end = candidate;
            }
        }
    }
    return end;
}

bool SceneView::onVehicle(QPointF cm) const {
    const QPointF offset = cm - simulation_.world().pose().position();
    return std::hypot(offset.x(), offset.y()) <= vehicle::kBodyRadiusCm;
}

void SceneView::paintEvent(QPaintEvent* event) {
    // A moving vehicle dirties only its own small area: what lies elsewhere is not painted.
    const QRect dirty = event->rect();
    const qreal ratio = devicePixelRatioF();
    // The part to copy from a layer is given in the picture's own pixels: at a ratio of 2, a dirty
    // area of 40 by 20 at (100, 50) is read as 80 by 40 at (200, 100).
    const QRectF layerPart(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(dirty, floor_, layerPart);
    painter.setRenderHint(QPainter::Antialiasing);
    const Scene& scene = simulation_.world().scene();
    paintWalls(painter, scene.walls, mapping_, selectedOf(SceneItem::Kind::Wall), dirty);
    // The unfinished wall is passed as a list of one with index 0 selected, so it stands out like
    // a selected wall.
    if (drag_ == Drag::Wall) paintWalls(painter, std::span(&drawn_, 1), mapping_, 0, dirty);
    paintObstacles(painter, scene.obstacles, mapping_, selectedOf(SceneItem::Kind::Obstacle),
                   dirty);
    // The way lies over walls and obstacles but under the vehicle; holding back its newest stretch
    // relies on the body covering it.
    painter.drawPixmap(dirty, pathLayer_, layerPart);
    // Uses the look that refresh() recorded rather than the world's present one, so the vehicle is
    // painted where its area was marked for repainting.
    if (vehicleArea(shown_.pose, mapping_).intersects(dirty)) {
        vehicle_.paint(painter, shown_, mapping_);
    }
    scaleBar_.paint(painter, mapping_, size(), dirty);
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
    const std::optional<SceneItem> item = itemAt(cm);
    if (event->button() == Qt::RightButton) {
        // Nothing is removed while the left button holds something, as it could be the very item
        // being dragged.
        if (item && drag_ == Drag::None) editor_.remove(*item);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (drawingWalls_) {
        drag_ = Drag::Wall;
        drawn_.from = wallEnd(event->position());
        drawn_.to = drawn_.from;
        editor_.select(std::nullopt);
        return;
    }
    // The vehicle is painted on top, so it takes the press before an item beneath it.
    if (onVehicle(cm)) {
        drag_ = Drag::Vehicle;
        // Keeps the grabbed spot under the mouse instead of the centre jumping to it. With the
        // vehicle at (50,40) and a press at (53,42) the offset is (3,2), so a mouse at (60,50)
        // puts the centre at (57,48).
        grabOffsetCm_ = cm - simulation_.world().pose().position();
    } else if (item) {
        drag_ = Drag::Item;
        editor_.select(item);
        editor_.beginMove(*item);
        const Scene& scene = simulation_.world().scene();
        grabOffsetCm_ =
            cm - (item->kind == SceneItem::Kind::Wall ? scene.walls[item->index].from
                                                      : scene.obstacles[item->index].centre);
    } else {
        drag_ = Drag::View;
        viewGrab_ = event->position();
        viewAtGrab_ = mapping_;
        editor_.select(std::nullopt);
    }
    setCursor(Qt::ClosedHandCursor);
}

void SceneView::mouseMoveEvent(QMouseEvent* event) {
    // Only the vehicle and item drags use this; for the others grabOffsetCm_ may stem from an
    // earlier drag.
    const QPointF target = mapping_.toScene(event->position()) - grabOffsetCm_;
    switch (drag_) {
        case Drag::Vehicle:
            simulation_.world().place(target);
            refresh();
            Q_EMIT changedByUser();
            return;
        case Drag::Item:
            editor_.moveTo(target);
            return;
        case Drag::Wall: {
            const QRect before = wallArea(drawn_, mapping_);
            drawn_.to = wallEnd(event->position());
            update(before | wallArea(drawn_, mapping_));
            return;
        }
        case Drag::View:
            // Pans from the view at the press by the whole distance since then, so small errors of
            // single moves do not add up.
            setMapping(viewAtGrab_.panned(event->position() - viewGrab_));
            return;
        case Drag::None:
            return;
    }
}

void SceneView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The drag ends before the editor is called, so whatever that call sets off already sees no
    // drag and no unfinished wall.
    const Drag ended = std::exchange(drag_, Drag::None);
    if (ended == Drag::Item) editor_.endMove();
    if (ended == Drag::Wall) {
        update(wallArea(drawn_, mapping_));
        // A refused wall is reported as a signal, because an exception must not escape from a Qt
        // event handler.
        try {
            editor_.addWall(drawn_);
        } catch (const SceneError& error) {
            Q_EMIT refused(error.message());
        }
    }
    if (!drawingWalls_) unsetCursor();
}

// Qt sends the second press of a double click here instead of to mousePressEvent(), and as the
// base class is not called, no drag starts with it.
void SceneView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF cm = mapping_.toScene(event->position());
    if (event->button() == Qt::LeftButton && !drawingWalls_ && !onVehicle(cm) && !itemAt(cm)) {
        showWholeScene();
    }
}

void SceneView::wheelEvent(QWheelEvent* event) {
    // Some systems turn a wheel held with Shift into a sideways one; either way counts.
    const QPoint delta = event->angleDelta();
    // A wheel notch is 120 units. Finer devices send less: 30 units make 0.25 notches, a turn of
    // 1.25 degrees.
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
    if (notches == 0.0) return;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Turning the wheel away from oneself turns the vehicle anticlockwise.
        World& world = simulation_.world();
        world.turnTo(world.pose().heading - notches * kDegreesPerWheelNotch);
        refresh();
        Q_EMIT changedByUser();
        return;
    }
    // Away from oneself zooms in, around the floor point under the mouse.
    setMapping(mapping_.zoomedAt(event->position(), std::pow(kZoomPerWheelNotch, notches)));
}

void SceneView::keyPressEvent(QKeyEvent* event) {
    const bool deleting = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (deleting && editor_.selection() && drag_ == Drag::None) {
        editor_.remove(*editor_.selection());
        return;
    }
    // Keys not used here go to the base class, which lets the parent widget have them.
    QWidget::keyPressEvent(event);
}

}  // namespace vbrick
