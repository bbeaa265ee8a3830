#pragma once

#include <QObject>
#include <QUndoStack>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/SceneEdits.h"
#include "world/Scene.h"

namespace vbrick {

class World;

// A wall or an obstacle of the scene, by its index into the scene's list.
struct SceneItem {
    enum class Kind { Wall, Obstacle };
    Kind kind = Kind::Obstacle;
    std::size_t index = 0;
    bool operator==(const SceneItem&) const = default;
};

// The scene being edited in the brick window: every change of its walls, obstacles, name and
// start goes through here into the world, which the vehicle, its collisions and the light map
// read at once, and into a history that undoes and redoes it. A scene put into the world anew
// begins a fresh history and is what "Zurücksetzen" brings back, until it is saved.
//
// What would break the limits of a scene file is refused with a SceneError telling why.
class SceneEditor : public QObject {
    Q_OBJECT

public:
    explicit SceneEditor(World& world, QObject* parent = nullptr);
    // The history clears itself as it goes, which tells of a change; by then the window that
    // listens may be gone, so it is silenced first.
    ~SceneEditor() override;

    QUndoStack& history() { return history_; }
    const Scene& scene() const;

    // Looks whether another scene came into the world, and if so begins with it afresh; every
    // edit looks first.
    void follow();
    // The saved scene is the one "Zurücksetzen" goes back to.
    void sceneSaved();

    // The wall or obstacle picked in the scene, which Delete removes and the size controls change.
    const std::optional<SceneItem>& selection() const { return selection_; }
    void select(std::optional<SceneItem> item);
    std::optional<Obstacle> selectedObstacle() const;

    // The shape and size of the selected obstacle and of the next one added; a changed shape or
    // size of the selected obstacle is an edit.
    void setObstacleForm(Obstacle::Shape shape, QSizeF sizeCm);
    // Only its shape and size count.
    const Obstacle& obstacleForm() const { return form_; }
    // Adds an obstacle of that form ahead of the vehicle, on the floor, and selects it.
    void addObstacle();
    void addWall(const Wall& wall);
    void remove(SceneItem item);

    // A drag of a wall or obstacle shows at every step and becomes one edit when it ends. A wall
    // is dragged by its first end; both ends stay on the floor.
    void beginMove(SceneItem item);
    void moveTo(QPointF cm);
    void endMove();

    // A name of blanks only is refused.
    void rename(const QString& name);
    // Takes the vehicle's pose as the start; answers false where the vehicle cannot start.
    bool takeStart();
    // Brings the walls and obstacles back to how the scene was loaded or last saved, and puts the
    // vehicle at the start; only a changed layout makes an edit of it.
    void restore();

Q_SIGNALS:
    // The scene changed: an edit, an undo or redo, or another scene.
    void changed();
    void selectionChanged();

private:
    void push(const QString& text, SceneEdit::Action redo, SceneEdit::Action undo,
              std::optional<SceneEdit::Series> series = {});
    void begin();

    World& world_;
    QUndoStack history_;
    std::uint64_t sceneNumber_ = 0;
    // The layout "Zurücksetzen" brings back.
    std::vector<Wall> loadedWalls_;
    std::vector<Obstacle> loadedObstacles_;
    std::optional<SceneItem> selection_;
    Obstacle form_ = Obstacle::rectangle({}, {10.0, 10.0});
    // The wall or obstacle being dragged, as it was before.
    std::optional<SceneItem> moving_;
    Wall wallBefore_;
    Obstacle obstacleBefore_;
    // Changes of one obstacle's form in a row are one edit, until another thing is selected.
    std::size_t selectionSerial_ = 0;
    bool pushing_ = false;
};

}  // namespace vbrick
