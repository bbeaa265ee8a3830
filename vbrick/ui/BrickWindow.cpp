#include "ui/BrickWindow.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>
#include <initializer_list>

#include "sim/Simulation.h"
#include "ui/BrickControls.h"
#include "ui/ProgramListing.h"
#include "ui/SceneControls.h"
#include "ui/SceneDialogs.h"
#include "ui/SceneView.h"
#include "ui/SensorChart.h"
#include "ui/StatePanel.h"
#include "ui/Warning.h"
#include "ui/WindowPlacement.h"
#include "vcl/X11Desktop.h"
#include "world/SceneFile.h"

namespace vbrick {

namespace {

// A vehicle at full speed moves less than a pixel a frame at the whole arena's scale.
constexpr int kFrameMs = 33;
// After this many frames without a change the frame timer stops until something changes.
constexpr int kStillFramesBeforeResting = 30;
// Texts are read, not watched: ten times a second is plenty, and it also bounds how often a
// reading that flickers in the sensor's noise is shown while nothing moves.
constexpr int kTextsMs = 100;
constexpr int kStateColumnWidth = 340;
// Kept above its host, the window asks for no minimize button, as a window manager minimizes the
// host with it, and no maximize button, which would lay it over the host's controls. It is closed
// instead, and the brick's face brings it back.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// A narrow window leaves its parts all the width it can.
constexpr QMargins kNarrowMargins(4, 4, 4, 4);
// A usual desktop's frame, for where the window system tells none before the window is shown.
// A compositor that places windows itself centres the window within the frame's title bar: the
// title bar stays on the screen only with as much room below the window as it takes above.
constexpr QMargins kUsualFrame(4, 32, 4, 32);

// The frame the window will get. An X11 window manager tells it; a compositor that places windows
// itself (Wayland, and XWayland under it) tells nothing: then the frame Qt draws itself, or else a
// usual one, so that a window sized to the screen keeps its title bar on it. Without any window
// manager the window gets no frame, and the usual one only makes it a little smaller.
QMargins expectedFrame(QWindow& window) {
    if (const std::optional<QMargins> told = x11desktop::frameExtentsBeforeMapping(window)) {
        return *told;
    }
    const QMargins drawn = window.frameMargins();
    return drawn.isNull() ? kUsualFrame : drawn;
}

}  // namespace

BrickWindow::BrickWindow(Simulation& simulation, QWidget* parent)
    : QWidget(parent, kWindowFlags), simulation_(simulation), sceneForProgram_(simulation) {
    setObjectName(QStringLiteral("brickWindow"));
    setWindowTitle(QStringLiteral("Virtueller Baustein"));
    createParts();
    connectSceneControls();
    connectBrickControls();
    sceneShown();
    frameTimer_.setInterval(kFrameMs);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { showFrame(textsDue()); });
}

BrickWindow::~BrickWindow() = default;

void BrickWindow::createParts() {
    sceneControls_ = new SceneControls;
    brickControls_ = new BrickControls;
    sceneView_ = new SceneView(simulation_);
    statePanel_ = new StatePanel(simulation_.engine());
    listing_ = new ProgramListing(simulation_.engine());
    chart_ = new SensorChart(simulation_.engine());

    stateColumn_ = new QWidget;
    stateColumn_->setFixedWidth(kStateColumnWidth);
    auto* stateColumn = new QVBoxLayout(stateColumn_);
    stateColumn->setContentsMargins(0, 0, 0, 0);
    programGroup_ = new QGroupBox(QStringLiteral("Programm"));
    new QVBoxLayout(programGroup_);
    stateColumn->addWidget(programGroup_, 1);

    // In the tabs the state keeps its height at the top of its page, and scrolls when the page
    // is lower.
    auto* statePage = new QWidget;
    statePageLayout_ = new QVBoxLayout(statePage);
    statePageLayout_->setContentsMargins(0, 0, 0, 0);
    statePageLayout_->addStretch();
    auto* stateScroll = new QScrollArea;
    stateScroll->setWidgetResizable(true);
    stateScroll->setFrameShape(QFrame::NoFrame);
    stateScroll->setWidget(statePage);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("stateTabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(stateScroll, QStringLiteral("Zustand"));

    body_ = new QBoxLayout(QBoxLayout::LeftToRight);
    body_->addWidget(sceneView_, 1);
    body_->addWidget(stateColumn_);
    body_->addWidget(tabs_, 1);

    layout_ = new QVBoxLayout(this);
    // The window's least size is the narrow arrangement's, whichever arrangement it shows.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    layout_->addWidget(sceneControls_);
    layout_->addWidget(brickControls_);
    layout_->addLayout(body_, 1);

    wideMargins_ = layout_->contentsMargins();
    arrange(false);
    // The tabs take the height the scene leaves, but at least what their least page needs.
    tabs_->setMinimumHeight(tabs_->minimumSizeHint().height());
    tabs_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    narrowMinimum_ = minimumSizeHint();
    // At its least width the rows of controls break into more lines.
    narrowMinimum_.setHeight(std::max(narrowMinimum_.height(),
                                      layout_->totalMinimumHeightForWidth(narrowMinimum_.width())));
    narrowPreferred_ = sizeHint();
    arrange(true);
    wideMinimum_ = minimumSizeHint();
    widePreferred_ = sizeHint();
    setMinimumSize(narrowMinimum_);
}

void BrickWindow::arrange(bool wide) {
    wide_ = wide;
    if (wide) {
        qobject_cast<QVBoxLayout*>(stateColumn_->layout())->insertWidget(0, statePanel_);
        programGroup_->layout()->addWidget(listing_);
        layout_->addWidget(chart_);
        // A tab that was not shown comes out of the tabs hidden.
        for (QWidget* part : std::initializer_list<QWidget*>{statePanel_, listing_, chart_}) {
            part->show();
        }
    } else {
        statePageLayout_->insertWidget(0, statePanel_);
        tabs_->addTab(listing_, QStringLiteral("Programm"));
        tabs_->addTab(chart_, QStringLiteral("Verlauf"));
    }
    body_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout_->setContentsMargins(wide ? wideMargins_ : kNarrowMargins);
    stateColumn_->setVisible(wide);
    tabs_->setVisible(!wide);
    layout_->activate();
}

void BrickWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = width() >= wideMinimum_.width() && height() >= wideMinimum_.height();
    if (wide != wide_) arrange(wide);
    fitSceneHeight();
}

void BrickWindow::fitSceneHeight() {
    // In a narrow window the scene takes the height its floor needs at the window's width, and
    // the tabs below it the rest.
    int most = QWIDGETSIZE_MAX;
    const QSizeF floor = simulation_.world().scene().sizeCm();
    if (!wide_ && !floor.isEmpty()) {
        const int width = contentsRect().marginsRemoved(layout_->contentsMargins()).width();
        most = std::max(sceneView_->minimumSizeHint().height(),
                        qRound(width * floor.height() / floor.width()));
    }
    sceneView_->setMaximumHeight(most);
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
    connect(brickControls_, &BrickControls::speedChanged, statePanel_,
            [this](int factor) { statePanel_->setPaused(factor == 0); });
    connect(brickControls_, &BrickControls::switchToggled, this, [this](bool on) {
        simulation_.engine().setSwitchedOn(on);
        wake();
    });
    connect(brickControls_, &BrickControls::batteriesReplaced, this, [this] {
        simulation_.engine().replaceBatteries();
        wake();
    });
}

void BrickWindow::showBeside(QWidget& hostWindow, const QRect& hostControls) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The frame is asked of the window manager before the window is mapped.
    winId();
    const QMargins frame = expectedFrame(*windowHandle());
    // Until the window manager has framed the host, it knows no frame of it: it gets one as ours.
    QRect hostFrame = hostWindow.frameGeometry();
    if (hostFrame == hostWindow.geometry()) hostFrame += frame;
    // At a fractional scale the frame's logical size is rounded: one pixel more keeps clear of it.
    const QRect hostTitleBar(
        hostFrame.topLeft(),
        QSize(hostFrame.width(), hostWindow.geometry().top() - hostFrame.top() + 1));
    const QScreen* screen = QGuiApplication::screenAt(hostFrame.center());
    if (!screen) screen = hostWindow.screen();
    const Placement placement = placeBesideControls(
        {screen->availableGeometry(), hostFrame, hostTitleBar, hostControls, frame, wideMinimum_,
         widePreferred_, narrowMinimum_, narrowPreferred_});
    // Beside the controls the window may cover the host's empty margin: as the host's tool
    // window it stays above the host. Over the controls it is a window of its own, which the host
    // may cover.
    const Qt::WindowType type = placement.beside ? Qt::Tool : Qt::Window;
    if (windowType() != type) {
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
        winId();
    }
    if (placement.beside) windowHandle()->setTransientParent(hostWindow.windowHandle());
    arrange(placement.wide);
    setGeometry(placement.outer.marginsRemoved(frame));
    show();
}

void BrickWindow::bringToFront() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
}

void BrickWindow::showSpeakerMissing() {
    statePanel_->setSpeakerMissing();
}

int BrickWindow::speed() const {
    return brickControls_->speed();
}

void BrickWindow::showSpeed(int factor) {
    brickControls_->showSpeed(factor);
}

void BrickWindow::refresh() {
    showFrame(true);
}

bool BrickWindow::textsDue() const {
    return !sinceTexts_.isValid() || sinceTexts_.hasExpired(kTextsMs);
}

void BrickWindow::showFrame(bool withTexts) {
    bool changed = sceneView_->refresh();
    changed |= chart_->refresh();
    if (withTexts) {
        sinceTexts_.start();
        if (const std::optional<QString> note = sceneForProgram_.check()) {
            sceneView_->showNote(*note);
        }
        changed |= statePanel_->refresh();
        changed |= listing_->refresh();
        brickControls_->showSwitchedOn(simulation_.engine().switchedOn());
        if (simulation_.world().scene().name != sceneNameShown_) sceneShown();
    }
    stillFrames_ = changed ? 0 : stillFrames_ + 1;
    if (stillFrames_ >= kStillFramesBeforeResting && frameTimer_.isActive()) {
        frameTimer_.stop();
        restingGlance_ = BrickGlance::of(simulation_);
    }
}

void BrickWindow::checkForChanges() {
    if (!isVisible() || frameTimer_.isActive()) return;
    const BrickGlance glance = BrickGlance::of(simulation_);
    if (glance == restingGlance_) return;
    if (glance.movedSince(restingGlance_)) {
        wake();
        return;
    }
    // A new reading or second wants one picture, not frames.
    if (!textsDue()) return;
    refresh();
    restingGlance_ = glance;
}

void BrickWindow::wake() {
    stillFrames_ = 0;
    refresh();
    if (isVisible()) frameTimer_.start();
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
    fitSceneHeight();
}

void BrickWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every key of the window passes its system window once, before any part sees it.
    windowHandle()->installEventFilter(this);
    wake();
}

bool BrickWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!isKey || watched != windowHandle()) return QWidget::eventFilter(watched, event);
    // The arrows drive, whatever part has the focus: its buttons would move the focus with them.
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            passOn(*key);
            return true;
        default:
            return false;
    }
}

void BrickWindow::keyPressEvent(QKeyEvent* event) {
    passOn(*event);
}

void BrickWindow::keyReleaseEvent(QKeyEvent* event) {
    passOn(*event);
}

void BrickWindow::passOn(QKeyEvent& key) {
    if (host_) host_(key);
}

void BrickWindow::hideEvent(QHideEvent* event) {
    frameTimer_.stop();
    QWidget::hideEvent(event);
}

}  // namespace vbrick
