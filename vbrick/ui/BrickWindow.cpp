#include "ui/BrickWindow.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "sim/Simulation.h"
#include "ui/BrickControls.h"
#include "ui/ProgramListing.h"
#include "ui/SceneControls.h"
#include "ui/SceneDialogs.h"
#include "ui/SceneView.h"
#include "ui/SensorChart.h"
#include "ui/StatePanel.h"
#include "ui/Warning.h"
#include "world/SceneFile.h"

namespace vbrick {

namespace {

constexpr int kFrameMs = 16;
// After this many frames without a change the window looks less often.
constexpr int kStillFramesBeforeResting = 60;
constexpr int kRestingFrameMs = 200;
constexpr int kGapToMainWindow = 8;
constexpr int kStateColumnWidth = 340;

}  // namespace

BrickWindow::BrickWindow(Simulation& simulation, QWidget* parent)
    : QWidget(parent, Qt::Window), simulation_(simulation), sceneForProgram_(simulation) {
    setObjectName(QStringLiteral("brickWindow"));
    setWindowTitle(QStringLiteral("Virtueller Baustein"));
    createParts();
    connectSceneControls();
    connectBrickControls();
    sceneShown();
    frameTimer_.setInterval(kFrameMs);
    connect(&frameTimer_, &QTimer::timeout, this, &BrickWindow::refresh);
}

BrickWindow::~BrickWindow() = default;

void BrickWindow::createParts() {
    sceneControls_ = new SceneControls;
    brickControls_ = new BrickControls;
    sceneView_ = new SceneView(simulation_);
    statePanel_ = new StatePanel(simulation_.engine());
    listing_ = new ProgramListing(simulation_.engine());
    chart_ = new SensorChart(simulation_.engine());

    auto* stateColumn = new QVBoxLayout;
    stateColumn->addWidget(statePanel_);
    auto* program = new QGroupBox(QStringLiteral("Programm"));
    auto* programLayout = new QVBoxLayout(program);
    programLayout->addWidget(listing_);
    stateColumn->addWidget(program, 1);
    auto* stateWidget = new QWidget;
    stateWidget->setLayout(stateColumn);
    stateColumn->setContentsMargins(0, 0, 0, 0);
    stateWidget->setFixedWidth(kStateColumnWidth);

    auto* middle = new QHBoxLayout;
    middle->addWidget(sceneView_, 1);
    middle->addWidget(stateWidget);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sceneControls_);
    layout->addWidget(brickControls_);
    layout->addLayout(middle, 1);
    layout->addWidget(chart_);
}

void BrickWindow::connectSceneControls() {
    connect(sceneControls_, &SceneControls::builtInChosen, this, &BrickWindow::chooseBuiltInScene);
    connect(sceneControls_, &SceneControls::floorRequested, this, [this] {
        if (const std::optional<FloorChoice> floor = askFloorImage(this)) {
            loadFloor(floor->imagePath, floor->pixelsPerCm);
        } else {
            sceneShown();
        }
    });
    connect(sceneControls_, &SceneControls::openRequested, this, [this] {
        if (const std::optional<QString> path = askSceneToOpen(this)) openScene(*path);
    });
    connect(sceneControls_, &SceneControls::saveRequested, this, [this] {
        const std::optional<QString> path = askSceneToSave(this, simulation_.world().scene().name);
        if (path) saveScene(*path);
    });
    connect(sceneControls_, &SceneControls::sceneFileChosen, this, &BrickWindow::openScene);
    connect(sceneControls_, &SceneControls::resetRequested, this, [this] {
        simulation_.world().reset();
        wake();
    });
    connect(sceneControls_, &SceneControls::takeStartRequested, this, [this] {
        if (!simulation_.world().takePoseAsStart()) {
            Warning::show(this, QStringLiteral("Hier kann das Fahrzeug nicht starten: Es steht in "
                                               "einer Wand, einem Hindernis oder am Rand."));
        }
    });
    connect(sceneControls_, &SceneControls::clearPathRequested, this, [this] {
        sceneView_->clearPath();
        wake();
    });
    connect(sceneControls_, &SceneControls::addObstacleRequested, sceneView_,
            &SceneView::addObstacle);
    connect(sceneView_, &SceneView::changedByUser, this, &BrickWindow::wake);
}

void BrickWindow::connectBrickControls() {
    connect(brickControls_, &BrickControls::speedChanged, this, &BrickWindow::speedChanged);
    connect(brickControls_, &BrickControls::switchToggled, this, [this](bool on) {
        simulation_.engine().setSwitchedOn(on);
        wake();
    });
    connect(brickControls_, &BrickControls::batteriesReplaced, this, [this] {
        simulation_.engine().replaceBatteries();
        wake();
    });
}

void BrickWindow::showBeside(const QRect& mainWindowFrame) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    const QScreen* screen = QGuiApplication::screenAt(mainWindowFrame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    QSize size = sizeHint().boundedTo(free.size());
    // Beside the main window on the side with more room, narrowed to that room if need be; over
    // it at the screen's edge only when even the narrowest window does not fit beside it.
    const int rightRoom = free.right() - mainWindowFrame.right() - kGapToMainWindow;
    const int leftRoom = mainWindowFrame.left() - free.left() - kGapToMainWindow;
    const int room = std::max(rightRoom, leftRoom);
    const bool fitsBeside = room >= minimumSizeHint().width();
    if (fitsBeside) size.setWidth(std::min(size.width(), room));
    resize(size);
    int x = free.right() + 1 - size.width();
    if (fitsBeside) {
        x = rightRoom >= leftRoom ? mainWindowFrame.right() + 1 + kGapToMainWindow
                                  : mainWindowFrame.left() - kGapToMainWindow - size.width();
    }
    const int y = std::clamp(mainWindowFrame.top(), free.top(),
                             std::max(free.top(), free.bottom() + 1 - size.height()));
    move(x, y);
    show();
}

void BrickWindow::bringToFront() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

int BrickWindow::speed() const {
    return brickControls_->speed();
}

void BrickWindow::refresh() {
    if (const std::optional<QString> note = sceneForProgram_.check()) sceneView_->showNote(*note);
    bool changed = sceneView_->refresh();
    changed |= statePanel_->refresh();
    changed |= listing_->refresh();
    changed |= chart_->refresh();
    brickControls_->showSwitchedOn(simulation_.engine().switchedOn());
    if (simulation_.world().scene().name != sceneNameShown_) sceneShown();
    stillFrames_ = changed ? 0 : stillFrames_ + 1;
    const int interval = stillFrames_ >= kStillFramesBeforeResting ? kRestingFrameMs : kFrameMs;
    if (frameTimer_.interval() != interval) frameTimer_.setInterval(interval);
}

void BrickWindow::wake() {
    stillFrames_ = 0;
    refresh();
}

bool BrickWindow::chooseBuiltInScene(BuiltInScene scene) {
    return replaceScene([scene] { return loadBuiltInScene(scene); });
}

bool BrickWindow::loadFloor(const QString& imagePath, double pixelsPerCm) {
    return replaceScene([&] { return sceneFromImage(imagePath, pixelsPerCm); });
}

bool BrickWindow::openScene(const QString& jsonPath) {
    if (!replaceScene([&] { return loadScene(jsonPath); })) return false;
    sceneControls_->showSceneFile(jsonPath);
    return true;
}

bool BrickWindow::saveScene(const QString& jsonPath) {
    try {
        vbrick::saveScene(simulation_.world().scene(), jsonPath);
        sceneControls_->showSceneFile(jsonPath);
        return true;
    } catch (const SceneError& error) {
        Warning::show(this, error.message());
        return false;
    }
}

template <typename MakeScene>
bool BrickWindow::replaceScene(MakeScene makeScene) {
    try {
        simulation_.world().setScene(makeScene());
    } catch (const SceneError& error) {
        Warning::show(this, error.message());
        sceneShown();
        return false;
    }
    sceneView_->sceneReplaced();
    sceneShown();
    wake();
    return true;
}

void BrickWindow::sceneShown() {
    sceneNameShown_ = simulation_.world().scene().name;
    sceneControls_->showScene(sceneNameShown_);
}

void BrickWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    wake();
    frameTimer_.start();
}

void BrickWindow::hideEvent(QHideEvent* event) {
    frameTimer_.stop();
    QWidget::hideEvent(event);
}

}  // namespace vbrick
