/*
 * Carries out edits on the world's scene and records each as a pair of closures in an undo stack.
 * An edit first calls follow where the scene may have been replaced, checks its limits, and then
 * goes through push, whose stack runs the redo closure at once; that call is what changes the
 * world. Drags differ: moveTo writes to the world directly, and endMove records the result as one
 * edit. Closures name walls and obstacles by index, which holds because the stack undoes and
 * redoes strictly in order. The stack's indexChanged leads to changed, which tells listeners to
 * read the scene again.
 */
#include "ui/SceneEditor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "world/ObstacleShapes.h"
#include "world/SceneEditLimits.h"
#include "world/SceneFile.h"
#include "world/World.h"

namespace vbrick {

namespace {

constexpr double kNewObstacleAheadCm = 30.0;
// Tells a change of an obstacle's form from the other edits, which are never joined.
constexpr int kFormSeries = 1;

// The offset along one axis that keeps both ends, at a and b, between 0 and most; none moves a
// wall that lies beyond the floor already.
double keptOffset(double offset, double a, double b, double most) {
    // With ends at 20 and 50 on a floor of 100, the offset may run from -20 to 50, so a wanted 70
    // becomes 50. A wall from 0 to 120 gives 0 and -20; std::clamp must not get bounds in that
    // order, hence the test below.
    const double least = -std::min(a, b);
    const double greatest = most - std::max(a, b);
    return least <= greatest ? std::clamp(offset, least, greatest) : 0.0;
}

}  // namespace

SceneEditor::SceneEditor(World& world, QObject* parent) : QObject(parent), world_(world) {
    connect(&history_, &QUndoStack::indexChanged, this, [this] {
        // An undo or redo shifts what the indices name: the selection and a drag end.
        if (!pushing_) {
            moving_.reset();
            select(std::nullopt);
        }
        Q_EMIT changed();
    });
    begin();
}

SceneEditor::~SceneEditor() {
    history_.disconnect();
}

const Scene& SceneEditor::scene() const {
    return world_.scene();
}

void SceneEditor::begin() {
    // The number tells one scene from the next. Edits made here must leave it alone, or the next
    // follow would drop the history they are in.
    sceneNumber_ = world_.sceneNumber();
    loadedWalls_ = world_.scene().walls;
    loadedObstacles_ = world_.scene().obstacles;
    moving_.reset();
    select(std::nullopt);
    // Cleared last, since clearing a filled history emits changed, and listeners should then find
    // the new scene's number and no selection.
    history_.clear();
}

void SceneEditor::follow() {
    if (world_.sceneNumber() == sceneNumber_) return;
    begin();
    // Emitted here as well, because clearing an empty history emits nothing.
    Q_EMIT changed();
}

void SceneEditor::sceneSaved() {
    // The history stays, so edits from before the save can still be undone.
    loadedWalls_ = world_.scene().walls;
    loadedObstacles_ = world_.scene().obstacles;
}

void SceneEditor::select(std::optional<SceneItem> item) {
    // Picking the same thing again leaves the serial alone, so a running series of size changes
    // goes on.
    if (item == selection_) return;
    selection_ = item;
    // A new serial separates the series: an obstacle that is left and picked again starts a new
    // edit.
    ++selectionSerial_;
    if (const std::optional<Obstacle> obstacle = selectedObstacle()) {
        form_.shape = obstacle->shape;
        form_.size = obstacle->size;
    }
    Q_EMIT selectionChanged();
}

std::optional<Obstacle> SceneEditor::selectedObstacle() const {
    if (!selection_ || selection_->kind != SceneItem::Kind::Obstacle) return std::nullopt;
    // A scene put in by someone else since the selection was made has none until follow().
    if (world_.sceneNumber() != sceneNumber_) return std::nullopt;
    // The index must be valid, as at throws otherwise; an added item is therefore selected only
    // after its push.
    return world_.scene().obstacles.at(selection_->index);
}

void SceneEditor::push(const QString& text, SceneEdit::Action redo, SceneEdit::Action undo,
                       std::optional<SceneEdit::Series> series) {
    pushing_ = true;
    // The stack owns the edit from here on and may delete it at once after merging it into the one
    // before.
    history_.push(new SceneEdit(text, std::move(redo), std::move(undo), series));
    pushing_ = false;
}

void SceneEditor::setObstacleForm(Obstacle::Shape shape, QSizeF sizeCm) {
    follow();
    const QSizeF size = fittedSize(shape, sizeCm);
    // Throws before the form is touched, so a refused size leaves everything as it was.
    checkObstacleSize(size);
    // Set before the push, whose changed signal makes listeners read the form.
    form_.shape = shape;
    form_.size = size;
    const std::optional<Obstacle> before = selectedObstacle();
    if (!before || (before->shape == shape && before->size == size)) return;
    Obstacle after = *before;
    after.shape = shape;
    after.size = size;
    const std::size_t index = selection_->index;
    // Size steps from 10 to 11 and then 12 merge into one edit: it keeps the first undo, back to
    // 10, and takes over the last redo, to 12.
    push(
        QStringLiteral("Hindernis ändern"),
        [this, index, after] { world_.setObstacle(index, after); },
        [this, index, before = *before] { world_.setObstacle(index, before); },
        SceneEdit::Series{kFormSeries, selectionSerial_});
}

void SceneEditor::addObstacle() {
    follow();
    const Scene& scene = world_.scene();
    checkRoomForObstacle(scene);
    checkObstacleSize(form_.size);
    const Pose& pose = world_.pose();
    // The heading is in degrees, with 0 along x. From (50, 50) with heading 90 the wanted centre
    // is (50, 80).
    const double radians = pose.heading * std::numbers::pi / 180.0;
    const QSizeF floor = scene.sizeCm();
    // The whole obstacle lies on the floor where the floor is large enough for it.
    const auto kept = [](double wanted, double half, double side) {
        // With half a width of 5 on a side of 100, a wanted 110 becomes 95. On a side of 8 the
        // upper bound would be 3, below the lower one; the max raises it to 5.
        return std::clamp(wanted, half, std::max(half, side - half));
    };
    Obstacle obstacle = form_;
    obstacle.centre = QPointF(kept(pose.x + kNewObstacleAheadCm * std::cos(radians),
                                   form_.size.width() / 2.0, floor.width()),
                              kept(pose.y + kNewObstacleAheadCm * std::sin(radians),
                                   form_.size.height() / 2.0, floor.height()));
    // Taken before the push, because scene refers to the live scene and its list grows by one
    // there.
    const std::size_t index = scene.obstacles.size();
    push(
        QStringLiteral("Hindernis hinzufügen"),
        [this, index, obstacle] { world_.insertObstacle(index, obstacle); },
        [this, index] { world_.removeObstacle(index); });
    select(SceneItem{SceneItem::Kind::Obstacle, index});
}

void SceneEditor::addWall(const Wall& wall) {
    follow();
    checkRoomForWall(world_.scene());
    checkWall(wall);
    const std::size_t index = world_.scene().walls.size();
    push(
        QStringLiteral("Wand zeichnen"), [this, index, wall] { world_.insertWall(index, wall); },
        [this, index] { world_.removeWall(index); });
    select(SceneItem{SceneItem::Kind::Wall, index});
}

void SceneEditor::remove(SceneItem item) {
    const std::size_t index = item.index;
    if (item.kind == SceneItem::Kind::Wall) {
        push(
            QStringLiteral("Wand entfernen"), [this, index] { world_.removeWall(index); },
            [this, index, wall = world_.scene().walls.at(index)] {
                world_.insertWall(index, wall);
            });
    } else {
        push(
            QStringLiteral("Hindernis entfernen"), [this, index] { world_.removeObstacle(index); },
            [this, index, obstacle = world_.scene().obstacles.at(index)] {
                world_.insertObstacle(index, obstacle);
            });
    }
    moving_.reset();
    // The index now names the next item in the list, or none.
    select(std::nullopt);
}

void SceneEditor::beginMove(SceneItem item) {
    follow();
    moving_ = item;
    if (item.kind == SceneItem::Kind::Wall) {
        // Kept both for the undo and as the origin from which moveTo measures every step.
        wallBefore_ = world_.scene().walls.at(item.index);
    } else {
        obstacleBefore_ = world_.scene().obstacles.at(item.index);
    }
}

void SceneEditor::moveTo(QPointF cm) {
    if (!moving_) return;
    if (moving_->kind == SceneItem::Kind::Wall) {
        const QSizeF floor = world_.scene().sizeCm();
        // Measured from the wall as it was before the drag, not from the last step, so that
        // clamped steps do not add up and moving back restores the old place. Both ends get the
        // same offset, which keeps length and direction.
        const QPointF wanted = cm - wallBefore_.from;
        const QPointF offset(
            keptOffset(wanted.x(), wallBefore_.from.x(), wallBefore_.to.x(), floor.width()),
            keptOffset(wanted.y(), wallBefore_.from.y(), wallBefore_.to.y(), floor.height()));
        world_.setWall(moving_->index, {wallBefore_.from + offset, wallBefore_.to + offset});
    } else {
        world_.moveObstacle(moving_->index, keptOnFloor(world_.scene(), cm));
    }
    Q_EMIT changed();
}

void SceneEditor::endMove() {
    if (!moving_) return;
    const std::size_t index = moving_->index;
    const SceneItem moved = *moving_;
    // The drag is over even if nothing moved and no edit follows.
    moving_.reset();
    if (moved.kind == SceneItem::Kind::Wall) {
        const Wall after = world_.scene().walls.at(index);
        if (after == wallBefore_) return;
        // The world already holds this position; the redo that push runs merely sets it again.
        push(
            QStringLiteral("Wand verschieben"),
            [this, index, after] { world_.setWall(index, after); },
            [this, index, before = wallBefore_] { world_.setWall(index, before); });
    } else {
        const Obstacle after = world_.scene().obstacles.at(index);
        if (after == obstacleBefore_) return;
        push(
            QStringLiteral("Hindernis verschieben"),
            [this, index, after] { world_.setObstacle(index, after); },
            [this, index, before = obstacleBefore_] { world_.setObstacle(index, before); });
    }
}

void SceneEditor::rename(const QString& name) {
    follow();
    const QString after = name.trimmed();
    if (after.isEmpty()) {
        throw SceneError(
            QStringLiteral("Die Szene braucht einen Namen; er wird mit ihr "
                           "gespeichert."));
    }
    const QString before = world_.scene().name;
    // No edit for an unchanged name, which the name field hands over whenever it loses the focus.
    if (after == before) return;
    push(
        QStringLiteral("Szene umbenennen"), [this, after] { world_.rename(after); },
        [this, before] { world_.rename(before); });
}

bool SceneEditor::takeStart() {
    follow();
    // A copy, taken first because takePoseAsStart changes the start in the world itself; the push
    // then only records it.
    const Pose before = world_.scene().start;
    if (!world_.takePoseAsStart()) return false;
    const Pose after = world_.scene().start;
    if (after == before) return true;
    push(
        QStringLiteral("Start übernehmen"), [this, after] { world_.setStart(after); },
        [this, before] { world_.setStart(before); });
    return true;
}

void SceneEditor::restore() {
    follow();
    const Scene& scene = world_.scene();
    if (scene.walls != loadedWalls_ || scene.obstacles != loadedObstacles_) {
        push(
            QStringLiteral("Zurücksetzen"),
            [this, walls = loadedWalls_, obstacles = loadedObstacles_] {
                world_.setLayout(walls, obstacles);
            },
            [this, walls = scene.walls, obstacles = scene.obstacles] {
                world_.setLayout(walls, obstacles);
            });
        select(std::nullopt);
    }
    // Not part of the edit: undoing it brings back the layout, not the vehicle's pose.
    world_.reset();
    Q_EMIT changed();
}

}  // namespace vbrick
