#pragma once

#include <QTimer>
#include <QWidget>

#include "ui/SceneForProgram.h"
#include "world/BuiltInScenes.h"

namespace vbrick {

class BrickControls;
class ProgramListing;
class SceneControls;
class SceneView;
class SensorChart;
class Simulation;
class StatePanel;

// The virtual brick's own window: the vehicle in its scene, the brick's state, the program in
// the selected slot, a chart of the last 20 seconds, and the controls of scene, speed, switch and
// batteries.
//
// The window only reads the simulation; whoever owns the brick clock advances it. A frame timer
// brings the window up to date 60 times a second while anything changes and a few times a second
// while all stands still; only what changed is repainted.
class BrickWindow : public QWidget {
    Q_OBJECT

public:
    // The simulation must outlive the window.
    explicit BrickWindow(Simulation& simulation, QWidget* parent = nullptr);
    ~BrickWindow() override;

    // Opens the window beside the main window's frame, on the same screen, without taking the
    // keyboard focus from the main window.
    void showBeside(const QRect& mainWindowFrame);
    // Shows the window, raises it and gives it the focus (a click on the brick face).
    void bringToFront();
    // Brings every part up to date with the simulation at once.
    void refresh();
    // The speed chosen: brick seconds per second; 0 while paused.
    int speed() const;

    // What the scene controls do once their dialogs are answered. A file or floor that cannot
    // be used is refused with a warning and the current scene stays; each answers whether the
    // scene changed or was saved.
    bool chooseBuiltInScene(BuiltInScene scene);
    bool loadFloor(const QString& imagePath, double pixelsPerCm);
    bool openScene(const QString& jsonPath);
    bool saveScene(const QString& jsonPath);

Q_SIGNALS:
    // Brick seconds per second of the clock on the wall; 0 for paused.
    void speedChanged(int factor);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createParts();
    void connectSceneControls();
    void connectBrickControls();
    template <typename MakeScene>
    bool replaceScene(MakeScene makeScene);
    void sceneShown();
    void wake();

    Simulation& simulation_;
    SceneControls* sceneControls_ = nullptr;
    BrickControls* brickControls_ = nullptr;
    SceneView* sceneView_ = nullptr;
    StatePanel* statePanel_ = nullptr;
    ProgramListing* listing_ = nullptr;
    SensorChart* chart_ = nullptr;
    SceneForProgram sceneForProgram_;
    QString sceneNameShown_;
    QTimer frameTimer_;
    int stillFrames_ = 0;
};

}  // namespace vbrick
