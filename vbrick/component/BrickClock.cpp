/*
 * Turns measured wall time into simulation steps. A timer tick or an outside call enters
 * catchUp(), which passes the whole milliseconds since the last call to tick(); that scales them
 * by the speed, advances the simulation in slices and reports the new time, after which
 * choosePace() sets the timer for the next round. Fractions are carried in pendingWallNs_ and
 * pendingQuarters_, so rounding does not add up to drift.
 */
#include "component/BrickClock.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

#include "ReadableError.h"

namespace vbrick {

namespace {
constexpr qint64 kNsPerMs = 1'000'000;
// Brick time is advanced in slices this long, so the work budget is checked often enough.
constexpr int kSliceMs = 10;
constexpr qint64 kMsPerSecond = 1000;
constexpr qint64 kTurnSlackMs = 2;
}  // namespace

// The simulation is held by reference and must outlive the clock. Nothing ticks until start().
BrickClock::BrickClock(Simulation& simulation, QObject* parent)
    : QObject(parent), simulation_(simulation) {
    timer_.setInterval(kIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &BrickClock::catchUp);
}

void BrickClock::start() {
    // Clearing the carried remainders along with the wall timer keeps time spent stopped from
    // being made up; the speed is kept.
    wall_.start();
    lastWallNs_ = 0;
    pendingWallNs_ = 0;
    pendingQuarters_ = 0;
    timer_.start();
}

void BrickClock::stop() {
    timer_.stop();
}

void BrickClock::setSpeed(int quarters) {
    if (std::find(kSpeeds.begin(), kSpeeds.end(), quarters) == kSpeeds.end()) {
        throw spirit::ReadableError(
            QStringLiteral("Eine Geschwindigkeit von %1 Vierteln gibt es nicht (erlaubt sind die "
                           "Faktoren %2)")
                .arg(quarters)
                .arg(allowedFactors())
                .toStdString());
    }
    if (quarters == speed_) return;
    // Time up to now still counts at the old speed: 20 ms at 1x before a change to 2x give 20
    // brick ms, not 40.
    catchUp();
    speed_ = quarters;
    if (running()) choosePace();
    Q_EMIT speedChanged(quarters);
}

QString BrickClock::factorText(int quarters) {
    if (quarters % kQuartersPerFactor == 0) return QString::number(quarters / kQuartersPerFactor);
    // Written in lowest terms, as a pupil reads "1/2" rather than "2/4".
    const int divisor = std::gcd(quarters, kQuartersPerFactor);
    return QStringLiteral("%1/%2").arg(quarters / divisor).arg(kQuartersPerFactor / divisor);
}

std::optional<int> BrickClock::speedOfFactor(const QString& text) {
    for (const int quarters : kSpeeds) {
        if (factorText(quarters) == text) return quarters;
    }
    return std::nullopt;
}

QString BrickClock::allowedFactors() {
    QStringList factors;
    for (const int quarters : kSpeeds) factors << factorText(quarters);
    // Relies on kSpeeds beginning with 0, the pause.
    factors.front() += QStringLiteral(" für Pause");
    const QString last = factors.takeLast();
    return factors.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

void BrickClock::catchUp() {
    if (!running()) return;
    const qint64 now = wall_.nsecsElapsed();
    pendingWallNs_ += now - lastWallNs_;
    // Updated before tick() emits its signal, so a slot that calls catchUp() again does not count
    // the same time twice.
    lastWallNs_ = now;
    const qint64 wholeMs = pendingWallNs_ / kNsPerMs;
    pendingWallNs_ %= kNsPerMs;
    tick(wholeMs);
    choosePace();
}

void BrickClock::choosePace() {
    resting_ = speed_ == 0 || simulation_.resting();
    const int interval = resting_ ? restingInterval() : kIntervalMs;
    // Setting the interval restarts the timer, which a tick in time need not.
    if (interval != timer_.interval()) timer_.setInterval(interval);
}

int BrickClock::restingInterval() const {
    if (speed_ == 0) return kLongestRestMs;
    // The wall time until the brick's next second, and a little more, so that the tick finds it
    // turned rather than a millisecond short.
    const qint64 brickMs = kMsPerSecond - simulation_.nowMs() % kMsPerSecond;
    // Division rounded up: 600 brick ms at 2x (speed 8) are (2400 + 7) / 8 = 300 wall ms, 302 with
    // the slack. The pause has returned above, so speed_ is not 0.
    const qint64 wallMs = (brickMs * kQuartersPerFactor + speed_ - 1) / speed_ + kTurnSlackMs;
    return static_cast<int>(std::clamp<qint64>(wallMs, kRestingIntervalMs, kLongestRestMs));
}

int BrickClock::tick(qint64 elapsedWallMs) {
    const qint64 cap = resting() ? 2 * kLongestRestMs : kMaxCatchUpMs;
    // Example at 1/4x: 33 wall ms owe 33 quarters, which is 8 brick ms with 1 quarter carried.
    const qint64 owedQuarters =
        std::clamp<qint64>(elapsedWallMs, 0, cap) * speed_ + pendingQuarters_;
    pendingQuarters_ = owedQuarters % kQuartersPerFactor;
    const int due = static_cast<int>(owedQuarters / kQuartersPerFactor);
    if (due <= 0) return 0;
    QElapsedTimer work;
    work.start();
    int done = 0;
    // The budget is checked between slices only, and milliseconds left over when it runs out are
    // dropped, not carried.
    while (done < due && work.elapsed() < kWorkBudgetMs) {
        const int slice = std::min(kSliceMs, due - done);
        simulation_.advance(slice);
        done += slice;
    }
    Q_EMIT advanced(simulation_.nowMs());
    return done;
}

}  // namespace vbrick
