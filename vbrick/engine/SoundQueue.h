#pragma once

#include <deque>
#include <functional>

#include "engine/Sound.h"

namespace vbrick {

// The brick's sounds, played one after another in brick time. The first sound in the queue is
// the one playing; it leaves the queue when its time is up and the next one starts.
class SoundQueue {
public:
    static constexpr int kCapacity = 32;

    // started is told of each sound as it begins to play.
    explicit SoundQueue(std::function<void(const Sound&)> started);

    // Queues a sound, starting it at once when nothing plays. A full queue drops the sound and
    // answers false.
    bool push(const Sound& sound);
    // One millisecond of brick time. Called every ms, mostly with nothing queued: that costs no
    // call.
    void tick() {
        if (!sounds_.empty()) playOn();
    }
    void clear();

    const std::deque<Sound>& sounds() const { return sounds_; }

private:
    // The sound in front has played one more ms.
    void playOn();
    void startFront();

    std::function<void(const Sound&)> started_;
    std::deque<Sound> sounds_;
    int remainingMs_ = 0;
};

}  // namespace vbrick
