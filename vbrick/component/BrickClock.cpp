#include "component/BrickClock.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ReadableError.h"

namespace vbrick {

namespace {
constexpr qint64 kNsPerMs = 1'000'000;
// Brick time is advanced in slices this long, so the work budget is checked often enough.
constexpr int kSliceMs = 10;
}  // namespace

BrickClock::BrickClock(Simulation& simulation, QObject* parent)
    : QObject(parent), simulation_(simulation) {
    timer_.setInterval(kIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &BrickClock::catchUp);
}

void BrickClock::start() {
    wall_.start();
    lastWallNs_ = 0;
    pendingWallNs_ = 0;
    timer_.start();
}

void BrickClock::stop() {
    timer_.stop();
}

void BrickClock::setSpeed(int factor) {
    if (std::find(kSpeeds.begin(), kSpeeds.end(), factor) == kSpeeds.end()) {
        throw spirit::ReadableError("Geschwindigkeit " + std::to_string(factor) +
                                    " gibt es nicht (erlaubt sind 0 für Pause, 1, 2, 5 und 10)");
    }
    if (factor == speed_) return;
    catchUp();
    speed_ = factor;
    if (running()) choosePace();
    Q_EMIT speedChanged(factor);
}

void BrickClock::catchUp() {
    if (!running()) return;
    const qint64 now = wall_.nsecsElapsed();
    pendingWallNs_ += now - lastWallNs_;
    lastWallNs_ = now;
    const qint64 wholeMs = pendingWallNs_ / kNsPerMs;
    pendingWallNs_ %= kNsPerMs;
    tick(wholeMs);
    choosePace();
}

void BrickClock::choosePace() {
    const int interval = speed_ == 0 || simulation_.resting() ? kRestingIntervalMs : kIntervalMs;
    // Setting the interval restarts the timer, which a tick in time need not.
    if (interval != timer_.interval()) timer_.setInterval(interval);
}

int BrickClock::tick(qint64 elapsedWallMs) {
    const qint64 cap = resting() ? 2 * kRestingIntervalMs : kMaxCatchUpMs;
    const int due = static_cast<int>(std::min<qint64>(elapsedWallMs, cap)) * speed_;
    if (due <= 0) return 0;
    QElapsedTimer work;
    work.start();
    int done = 0;
    while (done < due && work.elapsed() < kWorkBudgetMs) {
        const int slice = std::min(kSliceMs, due - done);
        simulation_.advance(slice);
        done += slice;
    }
    Q_EMIT advanced(simulation_.nowMs());
    return done;
}

}  // namespace vbrick
