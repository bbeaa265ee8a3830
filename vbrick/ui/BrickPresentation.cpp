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
    QObject::connect(window_.get(), &BrickWindow::speedChanged, &brick.clock(),
                     [&brick](int factor) { brick.clock().setSpeed(factor); });
}

BrickPresentation::~BrickPresentation() = default;

void BrickPresentation::openBeside(QWidget* host) {
    QPointer<QWidget> hostWindow = host->window();
    QTimer::singleShot(0, window_.get(), [this, hostWindow] {
        if (hostWindow) window_->showBeside(hostWindow->frameGeometry());
    });
}

void BrickPresentation::bringToFront() {
    window_->bringToFront();
}

}  // namespace vbrick
