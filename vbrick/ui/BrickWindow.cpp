#include "ui/BrickWindow.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>
#include <initializer_list>

#include "ReadableError.h"
#include "component/BrickClock.h"
#include "component/BrickDispatch.h"
#include "sim/Simulation.h"
#include "ui/BrickControls.h"
#include "ui/ProgramListing.h"
#include "ui/ProgramOpening.h"
#include "ui/RememberedScenes.h"
#include "ui/ReplayWindow.h"
#include "ui/SceneControls.h"
#include "ui/SceneDialogs.h"
#include "ui/SceneEditBar.h"
#include "ui/SceneEditor.h"
#include "ui/SceneView.h"
#include "ui/SensorChart.h"
#include "ui/StatePanel.h"
#include "ui/VariablesView.h"
#include "ui/Warning.h"
#include "vcl/X11Desktop.h"
#include "world/ProgramScenes.h"
#include "world/SceneFile.h"

namespace vbrick {

namespace {

// A vehicle at full speed moves less than a pixel a frame at the whole arena's scale. The brick
// clock ticks at this pace while the brick moves.
constexpr int kFrameMs = BrickClock::kIntervalMs;
// While the brick clock ticks, each tick brings a frame, a little early or late as it comes, and
// the frame timer waits a tick longer than a frame, so that it fires only when the ticks stop.
constexpr int kFrameEarlyMs = BrickClock::kIntervalMs / 2;
constexpr int kFrameStandInMs = kFrameMs + BrickClock::kIntervalMs;
// After this many frames without a change the frame timer stops until something changes.
constexpr int kStillFramesBeforeResting = 30;
// Texts are read, not watched: ten times a second is plenty, and it also bounds how often a
// reading that flickers in the sensor's noise is shown while nothing moves.
constexpr int kTextsMs = 100;
constexpr int kStateColumnWidth = 340;
// Long enough to read after pressing START; the next call ends it sooner.
constexpr int kRefusedCallMs = 8000;
// The note that a scene was switched for a program is read once, as the pupil is about to start.
constexpr int kSceneNoteMs = 5000;
// What a program file or journal loaded is read at leisure; opening the next one replaces it.
constexpr int kProgramNoteMs = 15000;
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
    addJournalReplay();
    ownDispatch_ = std::make_unique<BrickDispatch>(simulation_);
    ownDispatch_->addCallObserver([this](const ReceivedCall& call) { callAnswered(call); });
    programOpening_->callThrough(*ownDispatch_);
    connect(programOpening_, &ProgramOpening::brickCalled, this, &BrickWindow::wake);
    connect(programOpening_, &ProgramOpening::told, this, [this](const QString& text) {
        programNote_->setText(text);
        showLine(*programNote_, true);
        programNoteTimer_.start();
    });
    sceneShown();
    // The files of the last sessions are one choice away; the brick still starts where it did.
    for (const QString& path : RememberedScenes::files()) sceneControls_->offerSceneFile(path);
    frameTimer_.setInterval(kFrameMs);
    frameClock_.start();
    connect(&frameTimer_, &QTimer::timeout, this, [this] {
        if (frameTimer_.interval() != kFrameMs) frameTimer_.setInterval(kFrameMs);
        showFrame(textsDue());
    });
}

BrickWindow::~BrickWindow() = default;

void BrickWindow::createParts() {
    sceneControls_ = new SceneControls;
    brickControls_ = new BrickControls;
    editor_ = new SceneEditor(simulation_.world(), this);
    sceneView_ = new SceneView(simulation_, *editor_);
    // Hidden until "Bearbeiten": then it takes its room from the scene, as the lines do.
    editBar_ = new SceneEditBar(*editor_, *sceneView_);
    editBar_->hide();
    editBar_->addShortcutsTo(*this);
    editBar_->installEventFilter(this);
    statePanel_ = new StatePanel(simulation_.engine());
    listing_ = new ProgramListing(simulation_.engine());
    variables_ = new VariablesView(simulation_.engine());
    chart_ = new SensorChart(simulation_.engine());
    programOpening_ = new ProgramOpening(simulation_.engine(), programNames_);
    listing_->setNames(programNames_);
    statePanel_->setProgramNames(programNames_);

    // The step that runs and the variables it changes are read together.
    programPage_ = new QWidget;
    programPage_->setObjectName(QStringLiteral("programPage"));
    programLayout_ = new QVBoxLayout(programPage_);
    programLayout_->setContentsMargins(0, 0, 0, 0);
    programLayout_->addWidget(listing_, 1);
    programLayout_->addWidget(variables_);

    stateColumn_ = new QWidget;
    new QVBoxLayout(stateColumn_);
    stateColumn_->layout()->setContentsMargins(0, 0, 0, 0);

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

    // The scene takes the height its floor needs at its width (see fitSceneHeight); the chart or
    // the tabs below it the rest.
    sceneView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The lines take their room from the scene and what lies below it, not from the state.
    sceneColumn_ = new QVBoxLayout;
    sceneColumn_->addWidget(editBar_);
    sceneColumn_->addWidget(createLines());
    sceneColumn_->addWidget(sceneView_, 1);
    sceneColumn_->addWidget(tabs_);
    body_ = new QHBoxLayout;
    body_->addLayout(sceneColumn_, 1);
    body_->addWidget(stateColumn_);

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
    // At its least width the rows of controls break into more lines. The tabs' texts would
    // wrap into more lines too, but at the least size they make do with their least height:
    // the window must fit a 720-pixel screen.
    const int tabsWrapped =
        tabs_->heightForWidth(narrowMinimum_.width()) - tabs_->minimumSizeHint().height();
    narrowMinimum_.setHeight(std::max(
        narrowMinimum_.height(),
        layout_->totalMinimumHeightForWidth(narrowMinimum_.width()) - std::max(0, tabsWrapped)));
    narrowPreferred_ = sizeHint();
    arrange(true);
    // The state's texts may ask for more than the usual width.
    stateColumn_->setFixedWidth(
        std::max(kStateColumnWidth, stateColumn_->layout()->minimumSize().width()));
    wideMinimum_ = minimumSizeHint();
    widePreferred_ = sizeHint();
    setMinimumSize(narrowMinimum_);
}

QWidget* BrickWindow::createLines() {
    const auto line = [](const QString& name) {
        auto* label = new QLabel;
        label->setObjectName(name);
        label->setWordWrap(true);
        label->hide();
        return label;
    };
    switchedOff_ = line(QStringLiteral("switchedOffLine"));
    switchedOff_->setText(
        QStringLiteral("Ausgeschaltet: Der Baustein antwortet nicht, bis "
                       "„eingeschaltet“ wieder angehakt ist."));
    // Above the scene, not over it: it comes just as the pupil presses START and watches the
    // vehicle.
    sceneNote_ = line(QStringLiteral("sceneNote"));
    sceneNoteTimer_.setSingleShot(true);
    sceneNoteTimer_.setInterval(kSceneNoteMs);
    connect(&sceneNoteTimer_, &QTimer::timeout, this, [this] { showLine(*sceneNote_, false); });
    programNote_ = line(QStringLiteral("programOpenedLine"));
    programNoteTimer_.setSingleShot(true);
    programNoteTimer_.setInterval(kProgramNoteMs);
    connect(&programNoteTimer_, &QTimer::timeout, this, [this] { showLine(*programNote_, false); });
    refusedCall_ = line(QStringLiteral("refusedCallLine"));
    refusedCallTimer_.setSingleShot(true);
    refusedCallTimer_.setInterval(kRefusedCallMs);
    connect(&refusedCallTimer_, &QTimer::timeout, this, [this] { showLine(*refusedCall_, false); });

    sceneHintText_ = line(QStringLiteral("sceneHintText"));
    sceneHintText_->show();
    loadSceneForProgram_ = new QPushButton;
    loadSceneForProgram_->setObjectName(QStringLiteral("loadSceneForProgram"));
    // Only this press replaces a scene the user changed: the program alone never does.
    connect(loadSceneForProgram_, &QPushButton::clicked, this, [this] {
        if (sceneOffered_) chooseBuiltInScene(*sceneOffered_);
    });
    sceneHint_ = new QWidget;
    sceneHint_->setObjectName(QStringLiteral("sceneHint"));
    auto* hint = new QVBoxLayout(sceneHint_);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->addWidget(sceneHintText_);
    hint->addWidget(loadSceneForProgram_, 0, Qt::AlignLeft);
    sceneHint_->hide();

    auto* lines = new QWidget;
    // Without a line shown it takes no room, which goes to the scene and the chart instead.
    lines->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part :
         {static_cast<QWidget*>(switchedOff_), static_cast<QWidget*>(sceneNote_),
          static_cast<QWidget*>(programNote_), static_cast<QWidget*>(refusedCall_), sceneHint_}) {
        column->addWidget(part);
    }
    return lines;
}

void BrickWindow::arrange(bool wide) {
    wide_ = wide;
    // The scene's height was fitted to the other arrangement: it is fitted anew once this one
    // is laid out.
    sceneView_->setMinimumHeight(sceneView_->minimumSizeHint().height());
    if (wide) {
        auto* column = qobject_cast<QVBoxLayout*>(stateColumn_->layout());
        column->addWidget(statePanel_);
        column->addWidget(programPage_, 1);
        sceneColumn_->addWidget(chart_);
        // A tab that was not shown comes out of the tabs hidden.
        for (QWidget* part : std::initializer_list<QWidget*>{statePanel_, programPage_, chart_}) {
            part->show();
        }
    } else {
        tabs_->insertTab(0, programPage_, QStringLiteral("Programm"));
        statePageLayout_->insertWidget(0, statePanel_);
        tabs_->addTab(chart_, QStringLiteral("Verlauf"));
        tabs_->setCurrentIndex(0);
    }
    layout_->setContentsMargins(wide ? wideMargins_ : kNarrowMargins);
    // Above the listing where the column has room; as symbols beside the listing's title where
    // every line is taken from the scene.
    if (wide) {
        programLayout_->insertWidget(0, programOpening_);
    } else {
        listing_->addBesideTitle(programOpening_);
    }
    programOpening_->setCompact(!wide);
    programOpening_->show();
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
    // The scene is as high as its floor at its width, so that it shows no empty bands: the chart
    // or the tabs below take the rest. A window too low for that takes its room from the scene.
    const QSizeF floor = simulation_.world().scene().sizeCm();
    if (floor.isEmpty()) return;
    const int least = sceneView_->minimumSizeHint().height();
    const int fitting =
        std::max(least, qRound(sceneView_->width() * floor.height() / floor.width()));
    // The room is measured with the scene at its least: a height fitted before must not hold on
    // to room that a line or the edit tools shown since now take.
    sceneView_->setMinimumHeight(least);
    sceneView_->setMaximumHeight(fitting);
    layout_->activate();
    const QWidget* below = wide_ ? static_cast<QWidget*>(chart_) : tabs_;
    const int belowLeast = std::max(below->minimumHeight(), below->minimumSizeHint().height());
    const int room = sceneView_->height() + below->height() - belowLeast;
    sceneView_->setMinimumHeight(std::clamp(fitting, least, std::max(least, room)));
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
        editor_->restore();
        wake();
    });
    connect(sceneControls_, &SceneControls::takeStartRequested, this, [this] {
        if (!editor_->takeStart()) {
            Warning::show(this, QStringLiteral("Hier kann das Fahrzeug nicht starten: Es steht in "
                                               "einer Wand, einem Hindernis oder am Rand."));
        }
    });
    connect(sceneControls_, &SceneControls::clearPathRequested, this, [this] {
        sceneView_->clearPath();
        wake();
    });
    connect(sceneControls_, &SceneControls::editToggled, this,
            [this](bool shown) { showLine(*editBar_, shown); });
    connect(sceneView_, &SceneView::changedByUser, this, &BrickWindow::wake);
}

void BrickWindow::connectBrickControls() {
    connect(brickControls_, &BrickControls::speedChanged, this, &BrickWindow::speedChanged);
    connect(brickControls_, &BrickControls::speedChanged, statePanel_,
            [this](int quarters) { statePanel_->setPaused(quarters == 0); });
    // The pause came first through speedChanged: the clock stands still while the step runs.
    connect(brickControls_, &BrickControls::stepRequested, this, [this] {
        simulation_.engine().advanceToNextStep();
        wake();
    });
    connect(brickControls_, &BrickControls::switchToggled, this, [this](bool on) {
        simulation_.engine().setSwitchedOn(on);
        wake();
    });
    connect(brickControls_, &BrickControls::batteriesReplaced, this, [this] {
        simulation_.engine().replaceBatteries();
        wake();
    });
}

void BrickWindow::addJournalReplay() {
    auto* button = new QPushButton(QStringLiteral("Journal abspielen…"));
    button->setObjectName(QStringLiteral("playJournal"));
    button->setToolTip(
        QStringLiteral("Spielt eine Sitzung aus einem Journal in einem eigenen "
                       "Fenster nach; der Baustein hier läuft weiter"));
    brickControls_->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this] {
        // The journal the brick writes now is the likeliest one.
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Journal abspielen"), qEnvironmentVariable("KIWA_BRICK_JOURNAL"),
            QStringLiteral("Journale (*.txt *.log);;Alle Dateien (*)"));
        if (!path.isEmpty()) openJournal(path);
    });
}

ReplayWindow* BrickWindow::replayWindow() const {
    return replay_;
}

bool BrickWindow::openJournal(const QString& path) {
    std::vector<JournalSession> sessions;
    try {
        sessions = loadJournal(path);
    } catch (const spirit::ReadableError& error) {
        Warning::show(this, QString::fromUtf8(error.what()));
        return false;
    }
    if (replay_) replay_->close();
    replay_ = new ReplayWindow(std::move(sessions), QFileInfo(path).fileName(),
                               simulation_.world().scene(), simulation_.seed(), this);
    replay_->setAttribute(Qt::WA_DeleteOnClose);
    replay_->passUnusedKeysTo([this](QKeyEvent& key) { passOn(key); });
    connect(replay_, &ReplayWindow::finished, this, [this] {
        bringToFront();
        activateWindow();
    });
    replay_->show();
    replay_->activateWindow();
    return true;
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
    PlacementRoom room;
    room.available = screen->availableGeometry();
    room.hostFrame = hostFrame;
    room.hostTitleBar = hostTitleBar;
    room.hostControls = hostControls;
    room.frame = frame;
    const Placement placement = placeIn(room);
    // Beside the controls the window may cover the host's empty margin: as the host's tool
    // window it stays above the host. Over the controls it is a window of its own, which the host
    // may cover.
    const Qt::WindowType type = placement.beside ? Qt::Tool : Qt::Window;
    if (windowType() != type) {
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
        winId();
    }
    if (placement.beside) windowHandle()->setTransientParent(hostWindow.windowHandle());
    if (placement.wide != wide_) arrange(placement.wide);
    setGeometry(placement.outer.marginsRemoved(frame));
    show();
}

Placement BrickWindow::placeIn(PlacementRoom room) const {
    room.wideMinimum = wideMinimum_;
    room.widePreferred = widePreferred_;
    room.narrowMinimum = narrowMinimum_;
    room.narrowPreferred = narrowPreferred_;
    return placeBesideControls(room);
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

void BrickWindow::showSpeed(int quarters) {
    brickControls_->showSpeed(quarters);
}

void BrickWindow::refresh() {
    showFrame(true);
}

bool BrickWindow::textsDue() const {
    return !sinceTexts_.isValid() || sinceTexts_.hasExpired(kTextsMs);
}

void BrickWindow::showFrame(bool withTexts) {
    // Frames keep their pace whether a tick comes a little early or late; after a pause they
    // start afresh, and a frame the user asked for early does not put off the next.
    const qint64 now = frameClock_.elapsed();
    nextFrameMs_ =
        std::min(now - nextFrameMs_ < kFrameMs ? nextFrameMs_ + kFrameMs : now + kFrameMs,
                 now + kFrameMs + kFrameEarlyMs);
    bool changed = sceneView_->refresh();
    changed |= chart_->refresh();
    if (withTexts) {
        sinceTexts_.start();
        if (const std::optional<QString> note = sceneForProgram_.check()) {
            sceneNote_->setText(*note);
            showLine(*sceneNote_, true);
            sceneNoteTimer_.start();
        }
        // The state's texts follow the clock's second and a reading's noise while nothing moves.
        // A resting window shows those from its glances, so they keep no frames running.
        statePanel_->refresh();
        changed |= listing_->refresh();
        changed |= variables_->refresh();
        changed |= programOpening_->refresh();
        brickControls_->showSwitchedOn(simulation_.engine().switchedOn());
        showLines();
        if (simulation_.world().scene().name != sceneNameShown_) sceneShown();
    }
    stillFrames_ = changed ? 0 : stillFrames_ + 1;
    if (stillFrames_ >= kStillFramesBeforeResting && frameTimer_.isActive()) {
        frameTimer_.stop();
        restingGlance_ = BrickGlance::of(simulation_);
    }
}

void BrickWindow::showLines() {
    showLine(*switchedOff_, !simulation_.engine().switchedOn());
    const std::optional<SceneHint> hint = sceneForProgram_.hint();
    sceneOffered_ = hint ? std::optional(hint->madeFor) : std::nullopt;
    if (hint && hint->text != sceneHintText_->text()) {
        sceneHintText_->setText(hint->text);
        loadSceneForProgram_->setText(
            QStringLiteral("Szene „%1“ laden").arg(builtInSceneName(hint->madeFor)));
    }
    showLine(*sceneHint_, hint.has_value());
}

void BrickWindow::showLine(QWidget& line, bool shown) {
    if (line.isHidden() != shown) return;
    line.setVisible(shown);
    layout_->activate();
    fitSceneHeight();
}

void BrickWindow::callAnswered(const ReceivedCall& call) {
    // A download replaces the program a file's name was given to.
    const StoredDefinitions& stored = simulation_.engine().storedDefinitions();
    const bool downloaded = call.member == static_cast<DispId>(spirit::Op::TaskEnd) && call.answer;
    if (downloaded && stored.task == 0) programNames_.forget(stored.slot);
    // The brick answers START on an empty slot with false, which the host does not show.
    const bool emptySlot = call.member == static_cast<DispId>(spirit::Op::TaskRun) && call.answer &&
                           !call.answer->toBool();
    showLine(*refusedCall_, emptySlot);
    if (!emptySlot) {
        refusedCallTimer_.stop();
        return;
    }
    refusedCall_->setText(
        QStringLiteral("START: Programmplatz %1 ist leer. Erst ein Programm laden.")
            .arg(simulation_.engine().brick().selectedSlot()));
    refusedCallTimer_.start();
}

void BrickWindow::callThrough(IDispatch& brick) {
    programOpening_->callThrough(brick);
}

bool BrickWindow::openProgram(const QString& path, std::int16_t slot) {
    return programOpening_->open(path, slot);
}

void BrickWindow::checkForChanges() {
    if (!isVisible()) return;
    if (frameTimer_.isActive()) {
        // The ticks bring the frames; put off, the frame timer only stands in when they stop.
        if (frameClock_.elapsed() >= nextFrameMs_ - kFrameEarlyMs) {
            frameTimer_.start(kFrameStandInMs);
            showFrame(textsDue());
        }
        return;
    }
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
    if (isVisible()) frameTimer_.start(kFrameMs);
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
    RememberedScenes::remember(jsonPath);
    return true;
}

bool BrickWindow::saveScene(const QString& jsonPath) {
    try {
        vbrick::saveScene(simulation_.world().scene(), jsonPath);
        editor_->sceneSaved();
        sceneControls_->showSceneFile(jsonPath);
        RememberedScenes::remember(jsonPath);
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
    // The edit tools grow and shrink with their rows and their refusal line: the scene gives or
    // takes the room, once the window's layout has settled.
    if (watched == editBar_ && event->type() == QEvent::Resize) {
        QMetaObject::invokeMethod(
            this, [this] { fitSceneHeight(); }, Qt::QueuedConnection);
    }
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
