#include "ui/BrickPresentation.h"

#include <QTimer>

#include "component/VirtualBrick.h"
#include "ui/Warning.h"

namespace vbrick {

BrickPresentation::BrickPresentation(VirtualBrick& brick)
    : window_(std::make_unique<BrickWindow>(brick.simulation())) {
    BrickCallbacks sounds;
    Simulation& simulation = brick.simulation();
    sounds.soundStarted = [this, &simulation](const Sound& started) {
        sound_.play(started, simulation.nowMs());
    };
    sounds.soundsCleared = [this] { sound_.stop(); };
    brick.addListener(std::move(sounds));
    sound_.setFailureHandler(&Warning::showLater);
    window_->showSpeed(brick.clock().speed());
    QObject::connect(&brick.clock(), &BrickClock::advanced, window_.get(),
                     &BrickWindow::checkForChanges);
    QObject::connect(window_.get(), &BrickWindow::speedChanged, &brick.clock(),
                     [&brick](int factor) { brick.clock().setSpeed(factor); });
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

void BrickPresentation::openBeside(QWidget* host) {
    QPointer<QWidget> site = host;
    QTimer::singleShot(0, window_.get(), [this, site] {
        if (site) window_->showBeside(*site->window(), controlsOnScreen(*site));
    });
}

void BrickPresentation::callReceived() {
    window_->checkForChanges();
}

void BrickPresentation::bringToFront() {
    window_->bringToFront();
}

}  // namespace vbrick
