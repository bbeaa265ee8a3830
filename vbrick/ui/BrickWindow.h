#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ui/BrickGlance.h"
#include "ui/ProgramNames.h"
#include "ui/SceneForProgram.h"
#include "ui/WindowPlacement.h"
#include "world/BuiltInScenes.h"

class IDispatch;
class QBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace vbrick {

class BrickControls;
class BrickDispatch;
class ProgramListing;
class ProgramOpening;
class SceneControls;
class SceneEditBar;
class SceneEditor;
class SceneView;
class ReplayWindow;
class SensorChart;
class Simulation;
class StatePanel;
class VariablesView;
struct ReceivedCall;

// The virtual brick's own window: the vehicle in its scene, the brick's state, the program in
// the selected slot with its variables, a chart of the last 20 seconds, and the controls of
// scene, speed, switch and batteries. The scene keeps its floor's shape. Where there is room, the
// chart stands below the scene and the state, variables and program in a column beside both; in
// a narrow or low window program and variables, state and chart are tabs below the scene, the
// program first, so that a pupil follows its steps beside the vehicle.
//
// Lines above the scene tell what the brick does not show by itself: that it is switched off,
// that START found an empty slot, and that a ready-made program is in a scene not made for it,
// with a button that loads its scene.
//
// The window takes the keyboard focus like any window and keeps the keys it uses (Tab between
// its controls, Space on a button, Delete on a selected wall or obstacle, Ctrl+Z and
// Ctrl+Shift+Z or Ctrl+Y to undo and redo edits of the scene); the arrow keys and every key it
// does not use go to the host, so that the arrows drive the vehicle whichever window is active.
//
// The window only reads the simulation; whoever owns the brick clock advances it and tells the
// window each tick. A frame timer brings the window up to date 25 times a second (every
// kFrameMs) while anything changes and stops when all stands still; then the window only
// compares a glance of the simulation at each tick, and the user's changes and a changed glance
// start the frames again. While the clock ticks, its ticks bring the frames, so that the frame
// timer does not wake the process as well. Only what changed is repainted.
class BrickWindow : public QWidget {
    Q_OBJECT

public:
    // The simulation must outlive the window.
    explicit BrickWindow(Simulation& simulation, QWidget* parent = nullptr);
    ~BrickWindow() override;

    // Opens the window beside the host window's controls (hostControls, on the screen), on the
    // host's screen with its frame. Lying beside them, it is kept above the host window, whose
    // empty margin it may cover.
    void showBeside(QWidget& hostWindow, const QRect& hostControls);
    // Where the window goes in room, whose sizes of the window are filled in here.
    Placement placeIn(PlacementRoom room) const;
    // Shows the window and raises it (a click on the brick face); the focus stays where it is.
    void bringToFront();
    // Where the keys go that the window does not use: the host's key handling.
    using KeyReceiver = std::function<void(QKeyEvent& key)>;
    void passUnusedKeysTo(KeyReceiver host) { host_ = std::move(host); }
    // The state tells that sounds are not heard, only shown and written.
    void showSpeakerMissing();
    // Whether state, program and chart stand beside and below the scene rather than in tabs.
    bool isWide() const { return wide_; }
    // Whether the frames run, as they do while anything moves; a resting window only glances at
    // the simulation at each tick.
    bool showsFrames() const { return frameTimer_.isActive(); }
    // A call the brick answered: a START refused for an empty slot is told until the next call,
    // and a download names its program anew.
    void callAnswered(const ReceivedCall& call);
    // The window's own calls (a program opened, Start, Stopp) go through brick, so that the
    // journal and the host hear them as any other; brick must outlive the window. Until it is
    // given they go through a dispatch of the window's own.
    void callThrough(IDispatch& brick);
    // What "Programm öffnen…" does once its dialog is answered: a call file into slot, or a
    // journal's programs into theirs. Answers whether anything was loaded.
    bool openProgram(const QString& path, std::int16_t slot);
    // Brings every part up to date with the simulation at once.
    void refresh();
    // Told at every tick of the brick clock and every call the brick receives: a resting window
    // looks whether anything it shows changed and, if so, takes up its frames again.
    void checkForChanges();
    // The speed chosen, in quarters of real time (BrickClock::kSpeeds); 0 while paused.
    int speed() const;
    // Shows a speed set elsewhere, without telling it back through speedChanged.
    void showSpeed(int quarters);

    // What the scene controls do once their dialogs are answered. A file or floor that cannot
    // be used is refused with a warning and the current scene stays; each answers whether the
    // scene changed or was saved.
    bool chooseBuiltInScene(BuiltInScene scene);
    bool loadFloor(const QString& imagePath, double pixelsPerCm);
    bool openScene(const QString& jsonPath);
    bool saveScene(const QString& jsonPath);
    // What "Journal abspielen…" does once its dialog is answered: opens a window that replays
    // the journal's session in this window's scene with the brick's seed, while the brick runs
    // on. A journal that cannot be read is refused with a warning. Answers whether it opened.
    bool openJournal(const QString& path);
    // The replay's window while it is open, else null.
    ReplayWindow* replayWindow() const;

Q_SIGNALS:
    // Brick seconds per second of the clock on the wall; 0 for paused.
    void speedChanged(int quarters);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Keys reach these when none of the window's parts used them.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void passOn(QKeyEvent& key);
    void createParts();
    QWidget* createLines();
    void arrange(bool wide);
    void fitSceneHeight();
    void showLines();
    // Shows or hides one of the lines above the scene, which takes its room from the scene.
    void showLine(QWidget& line, bool shown);
    void connectSceneControls();
    void connectBrickControls();
    void addJournalReplay();
    template <typename MakeScene>
    bool replaceScene(MakeScene makeScene);
    void sceneShown();
    void wake();
    // One frame: the scene and the chart; the state, the listing and the controls withTexts.
    void showFrame(bool withTexts);
    bool textsDue() const;

    Simulation& simulation_;
    KeyReceiver host_;
    SceneControls* sceneControls_ = nullptr;
    BrickControls* brickControls_ = nullptr;
    SceneEditor* editor_ = nullptr;
    SceneView* sceneView_ = nullptr;
    SceneEditBar* editBar_ = nullptr;
    StatePanel* statePanel_ = nullptr;
    ProgramListing* listing_ = nullptr;
    ProgramNames programNames_;
    ProgramOpening* programOpening_ = nullptr;
    std::unique_ptr<BrickDispatch> ownDispatch_;
    VariablesView* variables_ = nullptr;
    SensorChart* chart_ = nullptr;
    SceneForProgram sceneForProgram_;
    QVBoxLayout* layout_ = nullptr;
    QBoxLayout* body_ = nullptr;
    QVBoxLayout* sceneColumn_ = nullptr;
    QWidget* stateColumn_ = nullptr;
    QVBoxLayout* programLayout_ = nullptr;
    QWidget* programPage_ = nullptr;
    QVBoxLayout* statePageLayout_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* switchedOff_ = nullptr;
    QLabel* sceneNote_ = nullptr;
    QTimer sceneNoteTimer_;
    QLabel* programNote_ = nullptr;
    QTimer programNoteTimer_;
    QLabel* refusedCall_ = nullptr;
    QTimer refusedCallTimer_;
    QWidget* sceneHint_ = nullptr;
    QLabel* sceneHintText_ = nullptr;
    QPushButton* loadSceneForProgram_ = nullptr;
    std::optional<BuiltInScene> sceneOffered_;
    bool wide_ = true;
    QMargins wideMargins_;
    // Client sizes of both arrangements, measured once the parts exist.
    QSize wideMinimum_;
    QSize widePreferred_;
    QSize narrowMinimum_;
    QSize narrowPreferred_;
    QString sceneNameShown_;
    QTimer frameTimer_;
    QPointer<ReplayWindow> replay_;
    int stillFrames_ = 0;
    BrickGlance restingGlance_;
    QElapsedTimer sinceTexts_;
    QElapsedTimer frameClock_;
    // When the next frame is due, on frameClock_.
    qint64 nextFrameMs_ = 0;
};

}  // namespace vbrick
