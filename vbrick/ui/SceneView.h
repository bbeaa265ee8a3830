#pragma once

#include <QPixmap>
#include <QWidget>
#include <optional>

#include "ui/SceneMapping.h"
#include "ui/ScenePainter.h"

class QToolButton;

namespace vbrick {

class Simulation;

// The scene from above: floor, walls, obstacles, the way driven, the vehicle and a scale bar.
// The wheel zooms around the mouse, dragging the empty floor moves the view, a double click on
// it or the button "Ganze Szene" shows the whole scene again, and "Fahrzeug folgen" keeps the
// driving vehicle in sight. The vehicle is dragged with the mouse and turned with Shift and the
// wheel; obstacles are dragged, and removed with a right click or the Delete key.
class SceneView : public QWidget {
    Q_OBJECT

public:
    explicit SceneView(Simulation& simulation, QWidget* parent = nullptr);

    // Brings the picture up to date with the simulation, repainting only the parts that
    // changed; answers whether anything did.
    bool refresh();
    // Call after the scene itself was replaced: the floor picture is made anew.
    void sceneReplaced();
    // Puts a new obstacle on the floor ahead of the vehicle and selects it.
    void addObstacle();
    void clearPath();
    void showWholeScene();
    // Where floor centimetres appear in the widget at the present zoom.
    const SceneMapping& mapping() const { return mapping_; }

    QSize sizeHint() const override { return {640, 480}; }
    QSize minimumSizeHint() const override { return {240, 150}; }

Q_SIGNALS:
    // The user moved the vehicle or an obstacle, or removed one.
    void changedByUser();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Vehicle, Obstacle, View };

    VehicleLook currentLook() const;
    std::optional<std::size_t> obstacleAt(QPointF cm) const;
    bool onVehicle(QPointF cm) const;
    void removeObstacle(std::size_t index);
    // Draws the new stretch of the path onto its layer; answers the area it touched.
    QRect extendPath();
    void redrawLayers();
    void setMapping(const SceneMapping& mapping);
    // Moves the view when the vehicle nears its edge while it is to be followed.
    bool followVehicle();
    void placeOverlays();
    void userChange();

    Simulation& simulation_;
    SceneMapping mapping_;
    QPixmap floor_;
    // Tells a scene put into the world by someone else from the one drawn.
    qint64 floorKey_ = 0;
    QPixmap pathLayer_;
    std::size_t pathDrawn_ = 0;
    QPointF pathStart_;
    VehicleLook shown_;
    std::size_t obstaclesShown_ = 0;
    Drag drag_ = Drag::None;
    QPointF grabOffsetCm_;
    std::optional<std::size_t> selected_;
    // Where a drag of the view began, and the view then.
    QPointF viewGrab_;
    SceneMapping viewAtGrab_;
    QToolButton* wholeScene_ = nullptr;
    QToolButton* follow_ = nullptr;
};

}  // namespace vbrick
