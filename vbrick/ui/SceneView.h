#pragma once

#include <QPixmap>
#include <QWidget>
#include <optional>

#include "ui/SceneEditor.h"
#include "ui/SceneMapping.h"
#include "ui/ScenePainter.h"
#include "ui/VehiclePictures.h"

class QToolButton;

namespace vbrick {

class Simulation;

// The scene from above: floor, walls, obstacles, the way driven, the vehicle and a scale bar.
// The wheel zooms around the mouse, dragging the empty floor moves the view, a double click on
// it or the button "Ganze Szene" shows the whole scene again, and "Fahrzeug folgen" keeps the
// driving vehicle in sight. The vehicle is dragged with the mouse and turned with Shift and the
// wheel; walls and obstacles are selected with a click, dragged, and removed with a right click
// or the Delete key. While walls are drawn, pressing, dragging and releasing the mouse draws one;
// its ends snap to the ends of walls nearby, so that walls meet in corners.
//
// The view changes the scene only through the editor, which keeps the history of its edits.
class SceneView : public QWidget {
    Q_OBJECT

public:
    explicit SceneView(Simulation& simulation, SceneEditor& editor, QWidget* parent = nullptr);

    // Brings the picture up to date with the simulation, repainting only the parts that
    // changed; answers whether anything did.
    bool refresh();
    // Call after the scene itself was replaced: the floor picture is made anew.
    void sceneReplaced();
    void clearPath();
    void setDrawingWalls(bool drawing);
    bool drawingWalls() const { return drawingWalls_; }
    void showWholeScene();
    // Where floor centimetres appear in the widget at the present zoom.
    const SceneMapping& mapping() const { return mapping_; }

    QSize sizeHint() const override { return {640, 480}; }
    QSize minimumSizeHint() const override { return {240, 150}; }

Q_SIGNALS:
    // The user moved the vehicle or changed the scene.
    void changedByUser();
    // Why the mouse made no wall.
    void refused(const QString& why);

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
    enum class Drag { None, Vehicle, Item, View, Wall };

    VehicleLook currentLook() const;
    // The wall or obstacle painted topmost at a floor point.
    std::optional<SceneItem> itemAt(QPointF cm) const;
    bool onVehicle(QPointF cm) const;
    // Where a wall drawn at the mouse ends: on the floor, at a wall's end when one is near.
    QPointF wallEnd(QPointF pixels) const;
    std::optional<std::size_t> selectedOf(SceneItem::Kind kind) const;
    // Draws the new stretch of the path onto its layer; answers the area it touched. While the
    // vehicle moves, the stretch is drawn once it reaches beyond the vehicle's body, which hides
    // it until then: most frames draw no way at all.
    QRect extendPath();
    // Whether the stretch not yet drawn lies under the body of a vehicle that moved since the
    // last look; a vehicle at rest has all of its way drawn.
    bool newestStretchHidden(const std::vector<QPointF>& path);
    void redrawLayers();
    void setMapping(const SceneMapping& mapping);
    // Moves the view when the vehicle nears its edge while it is to be followed.
    bool followVehicle();
    void placeOverlays();

    Simulation& simulation_;
    SceneEditor& editor_;
    SceneMapping mapping_;
    QPixmap floor_;
    // Tells a scene put into the world by someone else from the one drawn.
    std::optional<std::uint64_t> sceneShown_;
    QPixmap pathLayer_;
    std::size_t pathDrawn_ = 0;
    QPointF pathStart_;
    QPointF pathCheckedAt_;
    VehicleLook shown_;
    // The vehicle is mostly copied from pictures rather than drawn: the view repaints it every
    // frame.
    VehiclePictures vehicle_;
    ScaleBar scaleBar_;
    Drag drag_ = Drag::None;
    QPointF grabOffsetCm_;
    bool drawingWalls_ = false;
    // The wall being drawn, from the press to the mouse.
    Wall drawn_;
    // Where a drag of the view began, and the view then.
    QPointF viewGrab_;
    SceneMapping viewAtGrab_;
    QToolButton* wholeScene_ = nullptr;
    QToolButton* follow_ = nullptr;
};

}  // namespace vbrick
