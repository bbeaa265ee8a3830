/*
 * Plays a journal's sessions back in a simulation of their own and shows each moment as scene,
 * chart, program and state. Slider, play timer and session choice all move time through seek(),
 * which brings the SessionReplay to the moment and then has showParts() refresh the widgets. Those
 * widgets hold on to one simulation, so bindParts() builds them anew when the replay has
 * restarted. Keys are caught at the system window, where arrows are passed to the host and the
 * space bar plays or pauses.
 */
#include "ui/ReplayWindow.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>

#include "component/BrickClock.h"
#include "sim/Simulation.h"
#include "ui/ChartHistory.h"
#include "ui/ProgramListing.h"
#include "ui/SceneEditor.h"
#include "ui/SceneView.h"
#include "ui/SensorChart.h"
#include "ui/StatePanel.h"
#include "ui/VariablesView.h"

namespace vbrick {

namespace {

// As the brick window's frames: smooth enough for a vehicle, and the chart's sampling pace.
constexpr int kFrameMs = BrickClock::kIntervalMs;
constexpr int kStepMs = 100;
constexpr int kPageMs = 5000;
constexpr int kSideWidth = 340;
constexpr QSize kPreferredSize(1100, 720);

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

// Cuts to tenths rather than rounding, and takes a negative time as 0. For 83456 ms there are 834
// tenths: 834 / 600 = 1 minute, 83 % 60 = 23 seconds and 4 tenths, giving "1:23,4". Minutes run on
// past 59, as there are no hours.
QString replayTimeText(std::int64_t ms) {
    const std::int64_t tenths = std::max<std::int64_t>(0, ms) / 100;
    return QStringLiteral("%1:%2,%3")
        .arg(tenths / 600)
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

ReplayWindow::ReplayWindow(std::vector<JournalSession> sessions, const QString& journalName,
                           Scene scene, std::uint32_t seed, QWidget* parent)
    : QWidget(parent, Qt::Window),
      sessions_(std::move(sessions)),
      journalName_(journalName),
      scene_(std::move(scene)),
      seed_(seed) {
    setObjectName(QStringLiteral("replayWindow"));
    setWindowTitle(QStringLiteral("Journal abspielen – %1").arg(journalName_));
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(createInfo());
    departure_ = new QLabel;
    departure_->setObjectName(QStringLiteral("departureLine"));
    departure_->setWordWrap(true);
    departure_->hide();
    layout_->addWidget(departure_);
    layout_->addWidget(createControls());
    frames_.setInterval(kFrameMs);
    connect(&frames_, &QTimer::timeout, this, &ReplayWindow::frame);
    // Opens at the journal's last session, so sessions must hold at least one. It comes after the
    // rows are built because chooseSession() writes to the info line, the session choice, the
    // slider and the play button.
    chooseSession(static_cast<int>(sessions_.size()) - 1);
    QSize size = kPreferredSize;
    if (const QScreen* shown = screen()) {
        // Leaves a margin on small screens: with 1366 x 768 available, nine tenths are 1229 x 691,
        // and the window becomes 1100 x 691.
        size = size.boundedTo(shown->availableGeometry().size() * 0.9);
    }
    resize(size);
}

ReplayWindow::~ReplayWindow() = default;

QWidget* ReplayWindow::createInfo() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    info_ = new QLabel;
    info_->setObjectName(QStringLiteral("replayInfo"));
    info_->setWordWrap(true);
    layout->addWidget(info_, 1);
    sessionChoice_ = new QComboBox;
    sessionChoice_->setObjectName(QStringLiteral("sessionChoice"));
    sessionChoice_->setAccessibleName(QStringLiteral("Sitzung des Journals"));
    for (const JournalSession& session : sessions_) {
        sessionChoice_->addItem(QStringLiteral("Sitzung %1 (Zeilen %2 bis %3)")
                                    .arg(session.number)
                                    .arg(session.firstLine)
                                    .arg(session.lastLine));
    }
    // A journal of one session has nothing to choose.
    sessionChoice_->setVisible(sessions_.size() > 1);
    // activated comes only from the user's choice, not from setCurrentIndex(), so chooseSession()
    // can set the index without calling itself. Choosing the same session again starts it afresh.
    connect(sessionChoice_, &QComboBox::activated, this, &ReplayWindow::chooseSession);
    layout->addWidget(sessionChoice_);
    return row;
}

QWidget* ReplayWindow::createControls() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    playButton_ = new QPushButton(QStringLiteral("Abspielen"));
    playButton_->setObjectName(QStringLiteral("playButton"));
    playButton_->setToolTip(QStringLiteral("Spielt ab der gezeigten Bausteinzeit ab (Leertaste)"));
    connect(playButton_, &QPushButton::clicked, this, [this] { playing() ? pause() : play(); });
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("replaySlider"));
    slider_->setAccessibleName(QStringLiteral("Bausteinzeit der Wiedergabe"));
    slider_->setSingleStep(kStepMs);
    slider_->setPageStep(kPageMs);
    // valueChanged also follows a setValue() or setRange() from code; whoever moves the slider
    // that way blocks its signals first.
    connect(slider_, &QSlider::valueChanged, this, [this](int ms) { seek(ms); });
    time_ = new QLabel;
    time_->setObjectName(QStringLiteral("replayTime"));
    time_->setAccessibleDescription(
        QStringLiteral("Bausteinzeit der Wiedergabe und ihre ganze Länge"));
    end_ = new QPushButton(QStringLiteral("Wiedergabe beenden"));
    end_->setObjectName(QStringLiteral("endReplay"));
    connect(end_, &QPushButton::clicked, this, [this] {
        // Stops the timer first, or the replay would run on behind a closed window.
        pause();
        close();
        Q_EMIT finished();
    });
    layout->addWidget(playButton_);
    layout->addWidget(slider_, 1);
    layout->addWidget(time_);
    layout->addWidget(end_);
    return row;
}

// Replaces the replay by one of the chosen session and shows its beginning. The order matters: the
// timer stops, the widgets go, and only then is the replay they refer to replaced.
void ReplayWindow::chooseSession(int index) {
    pause();
    // The parts look at the simulation the old replay owns: they go with it.
    delete parts_;
    // Null tells bindParts() to insert new widgets instead of exchanging old ones.
    parts_ = nullptr;
    const JournalSession& session = sessions_.at(static_cast<std::size_t>(index));
    replay_ = std::make_unique<SessionReplay>(session, scene_, seed_);
    boundRestarts_ = -1;
    sessionChoice_->setCurrentIndex(index);
    info_->setText(QStringLiteral("Journal „%1“, Sitzung %2 von %3, in der Szene „%4“ mit "
                                  "Startwert %5")
                       .arg(journalName_)
                       .arg(session.number)
                       .arg(sessions_.size())
                       .arg(scene_.name)
                       .arg(seed_));
    {
        // A shorter session can push the slider's value down to its new maximum, e.g. from 60000
        // to 20000. Unblocked, that would seek there before the seek to 0 below.
        const QSignalBlocker quiet(slider_);
        slider_->setRange(0, static_cast<int>(replay_->endMs()));
    }
    seek(0);
}

// Builds the widgets for the replay's present simulation, or does nothing while its restart count
// is the one they were built for. seek() calls it before each sample, so that no widget is
// refreshed against a simulation that has been replaced.
void ReplayWindow::bindParts() {
    if (parts_ && replay_->restarts() == boundRestarts_) return;
    boundRestarts_ = replay_->restarts();
    Simulation& simulation = replay_->simulation();
    int tab = 0;
    // A restart within a session keeps the tab the user was reading; a newly chosen session begins
    // at the first.
    if (parts_) tab = parts_->findChild<QTabWidget*>()->currentIndex();

    auto* parts = new QWidget;
    // The scene is shown as the session had it: the view's editor is never handed a change.
    sceneView_ = new SceneView(simulation, *new SceneEditor(simulation.world(), parts));
    sceneView_->installEventFilter(this);
    chart_ = new SensorChart(simulation.engine());
    statePanel_ = new StatePanel(simulation.engine());
    listing_ = new ProgramListing(simulation.engine());
    variables_ = new VariablesView(simulation.engine());

    auto* program = new QWidget;
    auto* programLayout = new QVBoxLayout(program);
    programLayout->setContentsMargins(0, 0, 0, 0);
    programLayout->addWidget(listing_, 1);
    programLayout->addWidget(variables_);
    auto* state = new QScrollArea;
    state->setWidgetResizable(true);
    state->setFrameShape(QFrame::NoFrame);
    state->setWidget(statePanel_);
    auto* tabs = new QTabWidget;
    tabs->setDocumentMode(true);
    tabs->addTab(program, QStringLiteral("Programm"));
    tabs->addTab(state, QStringLiteral("Zustand"));
    tabs->setCurrentIndex(tab);
    tabs->setFixedWidth(kSideWidth);

    auto* sceneColumn = new QVBoxLayout;
    sceneColumn->addWidget(sceneView_, 3);
    sceneColumn->addWidget(chart_, 1);
    auto* layout = new QHBoxLayout(parts);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(sceneColumn, 1);
    layout->addWidget(tabs);

    if (parts_) {
        // replaceWidget() hands back the old layout item, which the caller then owns, and leaves
        // the old widget alive; hence two deletions.
        delete layout_->replaceWidget(parts_, parts);
        delete parts_;
    } else {
        // Position 2 lies below the info row and the departure line and above the controls.
        layout_->insertWidget(2, parts, 1);
    }
    parts_ = parts;
}

// The one way to move the replay, forward or back, with moments outside the session drawn to its
// nearest end. showParts() takes the widgets for granted: after a session is chosen, it is the
// callback here that builds them.
void ReplayWindow::seek(std::int64_t ms) {
    ms = std::clamp<std::int64_t>(ms, 0, replay_->endMs());
    // The chart shows the 20 s before the moment, sampled as the brick window samples it; the
    // variables mark what changed in the last second.
    replay_->seek(ms, {ChartHistory::kSpanMs, kFrameMs, [this] {
                           bindParts();
                           chart_->refresh();
                           variables_->refresh();
                       }});
    showParts();
}

void ReplayWindow::showParts() {
    sceneView_->refresh();
    statePanel_->refresh();
    listing_->refresh();
    variables_->refresh();
    chart_->refresh();
    const std::int64_t now = momentMs();
    {
        // Without the block, setting the value would call seek() again from within seek().
        const QSignalBlocker quiet(slider_);
        slider_->setValue(static_cast<int>(now));
    }
    time_->setText(
        QStringLiteral("%1 von %2").arg(replayTimeText(now), replayTimeText(replay_->endMs())));
    if (const auto& departure = replay_->departure()) departure_->setText(departure->describe());
    departure_->setVisible(replay_->departure().has_value());
}

std::int64_t ReplayWindow::momentMs() const {
    return replay_->nowMs();
}

void ReplayWindow::showMoment(std::int64_t ms) {
    seek(ms);
}

void ReplayWindow::play() {
    // Playing from the end starts over, as there is nothing left to play.
    if (momentMs() >= replay_->endMs()) seek(0);
    wall_.start();
    frames_.start();
    playButton_->setText(QStringLiteral("Pause"));
}

void ReplayWindow::pause() {
    frames_.stop();
    playButton_->setText(QStringLiteral("Abspielen"));
}

void ReplayWindow::frame() {
    // Time advances by what the wall clock measured, not by a fixed step, so slow drawing makes
    // the picture jump further instead of slowing the replay: after 130 ms, a moment of 4000 moves
    // on to 4130.
    const std::int64_t next = momentMs() + wall_.restart();
    seek(next);
    // next may lie past the end; seek() has already held the replay at the end, and here the timer
    // stops.
    if (next >= replay_->endMs()) pause();
}

void ReplayWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every key of the window passes its system window once, before any part sees it.
    windowHandle()->installEventFilter(this);
}

// Answers true to stop an event. Events for the scene view are held back when they would change
// the scene; at the system window only keys matter, and everything else goes its usual way.
bool ReplayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sceneView_) return changesScene(*event);
    const bool press = event->type() == QEvent::KeyPress;
    if (watched != windowHandle() || (!press && event->type() != QEvent::KeyRelease)) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* focused = focusWidget();
    if (isArrow(key->key())) {
        // The slider's own arrows must not reach the host as a release without its press.
        if (focused == slider_) return !press;
        // Stopped here after the host had them, arrows do not also move through a list, the tabs
        // or the session choice.
        passOn(*key);
        return true;
    }
    if (!press) return false;
    // A focused button or choice box uses the space bar itself. With nothing focused the casts
    // yield null, and the space bar plays or pauses.
    const bool buttonFocused =
        qobject_cast<QAbstractButton*>(focused) || qobject_cast<QComboBox*>(focused);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && !buttonFocused) {
        playing() ? pause() : play();
        return true;
    }
    return false;
}

bool ReplayWindow::changesScene(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
            return true;
        case QEvent::Wheel:
            // The wheel zooms; with Shift it would turn the vehicle.
            return static_cast<const QWheelEvent&>(event).modifiers() != Qt::NoModifier;
        default:
            return false;
    }
}

// Gets the keys that neither the filter stopped nor a focused part accepted, so the host hears
// those as well.
void ReplayWindow::keyPressEvent(QKeyEvent* event) {
    passOn(*event);
}

void ReplayWindow::keyReleaseEvent(QKeyEvent* event) {
    passOn(*event);
}

void ReplayWindow::passOn(QKeyEvent& key) {
    // Until a host is set, keys are dropped.
    if (host_) host_(key);
}

}  // namespace vbrick
