#include "ui/BrickPresentation.h"

#include <utility>

#include "component/VirtualBrick.h"
#include "ui/Warning.h"
#include "vcl/AfterExposure.h"

namespace vbrick {

BrickPresentation::BrickPresentation(VirtualBrick& brick, IDispatch& dispatch,
                                     std::unique_ptr<SoundPlayer> sound)
    : brick_(brick), dispatch_(dispatch), sound_(std::move(sound)) {
    BrickCallbacks sounds;
    Simulation& simulation = brick.simulation();
    sounds.soundStarted = [this, &simulation](const Sound& started) {
        sound_->play(started, simulation.nowMs());
    };
    sounds.soundsCleared = [this] { sound_->stop(); };
    brick.addListener(std::move(sounds));
    sound_->setFailureHandler(&Warning::showLater);
    // Known at the first sound, which may come before the window is made.
    connect(sound_.get(), &SoundPlayer::outputMissing, this, [this] {
        speakerMissing_ = true;
        if (window_) window_->showSpeakerMissing();
    });
}

BrickPresentation::~BrickPresentation() = default;

namespace {

// Where the host's visible controls lie on the screen: the host and its siblings on the area that
// holds them. The host's whole window when there are none.
QRect controlsOnScreen(const QWidget& host) {
    const QWidget* area = host.parentWidget();
    if (!area) return host.window()->frameGeometry();
    QRect controls;
    for (const QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisibleTo(area)) {
            controls |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        }
    }
    return controls;
}

}  // namespace

// Making the window costs time the host's first frame need not wait for.
void BrickPresentation::openBeside(QWidget* host, BrickWindow::KeyReceiver hostKeys) {
    site_ = host;
    hostKeys_ = std::move(hostKeys);
    afterExposure(host->window(), this, [this] { open(); });
}

void BrickPresentation::open() {
    if (!site_ || window_) return;
    window_ = std::make_unique<BrickWindow>(brick_.simulation());
    window_->showSpeed(brick_.clock().speed());
    window_->passUnusedKeysTo(hostKeys_);
    window_->callThrough(dispatch_);
    if (speakerMissing_) window_->showSpeakerMissing();
    connect(&brick_.clock(), &BrickClock::advanced, window_.get(), &BrickWindow::checkForChanges);
    connect(window_.get(), &BrickWindow::speedChanged, &brick_.clock(),
            [this](int quarters) { brick_.clock().setSpeed(quarters); });
    window_->showBeside(*site_->window(), controlsOnScreen(*site_));
}

void BrickPresentation::callReceived(const ReceivedCall& call) {
    if (!window_) return;
    window_->callAnswered(call);
    window_->checkForChanges();
}

void BrickPresentation::bringToFront() {
    if (window_) window_->bringToFront();
}

}  // namespace vbrick
