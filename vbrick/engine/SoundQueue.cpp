/*
 * Plays queued sounds in turn by counting down the milliseconds of the one in front, which also
 * takes up a place in the capacity.
 */
#include "engine/SoundQueue.h"

namespace vbrick {

SoundQueue::SoundQueue(std::function<void(const Sound&)> started) : started_(std::move(started)) {}

bool SoundQueue::push(const Sound& sound) {
    if (sounds_.size() >= kCapacity) return false;
    sounds_.push_back(sound);
    // Size 1 means the queue was empty; otherwise the sound waits for playOn().
    if (sounds_.size() == 1) startFront();
    return true;
}

void SoundQueue::playOn() {
    if (--remainingMs_ > 0) return;
    sounds_.pop_front();
    if (!sounds_.empty()) startFront();
}

void SoundQueue::clear() {
    sounds_.clear();
    remainingMs_ = 0;
}

void SoundQueue::startFront() {
    remainingMs_ = sounds_.front().durationMs;
    if (started_) started_(sounds_.front());
}

}  // namespace vbrick
