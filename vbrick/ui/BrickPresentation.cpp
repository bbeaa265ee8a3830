#include "ui/BrickPresentation.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

#include "component/VirtualBrick.h"
#include "ui/Warning.h"

namespace vbrick {

BrickPresentation::BrickPresentation(VirtualBrick& brick) : brick_(brick) {
    BrickCallbacks sounds;
    Simulation& simulation = brick.simulation();
    sounds.soundStarted = [this, &simulation](const Sound& started) {
        sound_.play(started, simulation.nowMs());
    };
    sounds.soundsCleared = [this] { sound_.stop(); };
    brick.addListener(std::move(sounds));
    sound_.setFailureHandler(&Warning::showLater);
    // Known at the first sound, which may come before the window is made.
    connect(&sound_, &SoundPlayer::outputMissing, this, [this] {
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

// Making the window costs time the host's first frame need not wait for: the window is made
// once the host's window is exposed, from the event loop, after the host has painted.
void BrickPresentation::openBeside(QWidget* host) {
    site_ = host;
    QWidget* hostWindow = host->window();
    if (const QWindow* handle = hostWindow->windowHandle(); handle && handle->isExposed()) {
        QTimer::singleShot(0, this, &BrickPresentation::open);
    } else if (hostWindow->isVisible() && hostWindow->windowHandle()) {
        hostWindow->windowHandle()->installEventFilter(this);
    } else {
        hostWindow->installEventFilter(this);
    }
}

bool BrickPresentation::eventFilter(QObject* watched, QEvent* event) {
    QWidget* hostWindow = site_ ? site_->window() : nullptr;
    if (!hostWindow) return false;
    // Shown, the host's window has its native window, whose exposure is awaited.
    if (watched == hostWindow && event->type() == QEvent::Show && hostWindow->windowHandle()) {
        hostWindow->removeEventFilter(this);
        hostWindow->windowHandle()->installEventFilter(this);
    } else if (watched == hostWindow->windowHandle() && event->type() == QEvent::Expose &&
               hostWindow->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &BrickPresentation::open);
    }
    return false;
}

void BrickPresentation::open() {
    if (!site_ || window_) return;
    window_ = std::make_unique<BrickWindow>(brick_.simulation());
    window_->showSpeed(brick_.clock().speed());
    if (speakerMissing_) window_->showSpeakerMissing();
    connect(&brick_.clock(), &BrickClock::advanced, window_.get(), &BrickWindow::checkForChanges);
    connect(window_.get(), &BrickWindow::speedChanged, &brick_.clock(),
            [this](int factor) { brick_.clock().setSpeed(factor); });
    window_->showBeside(*site_->window(), controlsOnScreen(*site_));
}

void BrickPresentation::callReceived() {
    if (window_) window_->checkForChanges();
}

void BrickPresentation::bringToFront() {
    if (window_) window_->bringToFront();
}

}  // namespace vbrick
