#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <optional>

#include "sim/Simulation.h"

namespace vbrick {

// Moves brick time with the wall clock, times a speed factor, from a timer on the user-interface
// thread. The work of one tick is capped, so a slow machine makes the brick fall behind the
// wall clock rather than block the window. While the brick moves the timer ticks once per frame
// of the brick's window: the brick's calls bring brick time up to the wall clock themselves, so
// what the brick does at a brick time does not depend on the ticks, and a tick between frames
// would show nothing. While brick time changes nothing but the brick's clock (the brick rests or
// is paused) the timer slows down: a laptop on battery need not wake thirty times a second for
// nothing. Resting, it wakes when the brick's second turns, which its display shows, and no more
// often than every kRestingIntervalMs.
class BrickClock : public QObject {
    Q_OBJECT

public:
    // Speeds count quarters of the wall clock's pace, so that ¼x and ½x are exact in integers:
    // kRealTime is 1x, 0 pauses.
    static constexpr int kQuartersPerFactor = 4;
    static constexpr int kRealTime = kQuartersPerFactor;
    static constexpr std::array kSpeeds{0, 1, 2, kRealTime, 8, 20, 40};
    // The brick window's frame pace, 25 frames a second: at the whole arena's scale on a 1920x1080
    // screen the vehicle at full speed still moves less than a pixel a frame, and each frame
    // costs a school laptop the same in the window system whatever it shows. A sound the brick
    // starts plays up to one tick late.
    static constexpr int kIntervalMs = 40;
    static constexpr int kRestingIntervalMs = 250;
    static constexpr int kLongestRestMs = 1000;
    // Wall time beyond this per tick (a stalled event loop, a suspended machine) is dropped; at
    // the resting pace, beyond twice its longest interval. Two and a half ticks' worth, so that a
    // tick that comes late on a busy machine loses nothing.
    static constexpr int kMaxCatchUpMs = 100;
    // A tick stops advancing once its work has taken this long: two fifths of the interval,
    // which leaves the window the rest even at 10x on a slow machine.
    static constexpr int kWorkBudgetMs = kIntervalMs * 2 / 5;

    explicit BrickClock(Simulation& simulation, QObject* parent = nullptr);

    void start();
    void stop();
    bool running() const { return timer_.isActive(); }
    // Whether the timer ticks at the resting pace.
    bool resting() const { return resting_; }

    // Brings brick time up to the wall clock now and picks the timer's pace for what the brick
    // does then. The brick's calls run this before and after they are carried out. Does nothing
    // while the clock is stopped.
    void catchUp();

    // In quarters, one of kSpeeds.
    int speed() const { return speed_; }
    // Throws spirit::ReadableError with a German message for a speed not in kSpeeds.
    void setSpeed(int quarters);

    // A speed as KIWA_BRICK_SPEED takes it: its factor, "1/4" and "1/2" for the slow ones, "0"
    // for the pause. The whole factors read as they always did.
    static QString factorText(int quarters);
    // The speed in quarters that factorText() gives text for; nullopt for any other text.
    static std::optional<int> speedOfFactor(const QString& text);
    // "0 für Pause, 1/4, 1/2, 1, 2, 5 und 10", for messages that name the speeds there are.
    static QString allowedFactors();

    // Moves brick time by elapsedWallMs of wall time at the current speed, within the caps
    // above, and answers the brick milliseconds it advanced. A slow speed's fraction of a brick
    // millisecond is carried to the next tick. The timer calls this; tests call it directly.
    int tick(qint64 elapsedWallMs);

Q_SIGNALS:
    void advanced(qint64 brickNowMs);
    void speedChanged(int quarters);

private:
    void choosePace();
    // How long a resting clock waits for its next tick, in wall milliseconds.
    int restingInterval() const;

    Simulation& simulation_;
    QTimer timer_;
    QElapsedTimer wall_;
    qint64 lastWallNs_ = 0;
    qint64 pendingWallNs_ = 0;
    // Quarter brick milliseconds owed from earlier ticks, less than one millisecond.
    qint64 pendingQuarters_ = 0;
    int speed_ = kRealTime;
    bool resting_ = false;
};

}  // namespace vbrick
