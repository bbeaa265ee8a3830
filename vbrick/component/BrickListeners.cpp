/*
 * Merges the callback sets of several listeners into one, callback by callback. The merged set
 * holds copies, so a listener added afterwards is missing from it until combined is called again.
 */
#include "component/BrickListeners.h"

namespace vbrick {

namespace {
template <class... Args>
std::function<void(Args...)> fanOut(const std::vector<BrickCallbacks>& listeners,
                                    std::function<void(Args...)> BrickCallbacks::*callback) {
    std::vector<std::function<void(Args...)>> targets;
    for (const BrickCallbacks& listener : listeners) {
        if (listener.*callback) targets.push_back(listener.*callback);
    }
    if (targets.empty()) return {};
    if (targets.size() == 1) return targets.front();
    // The targets are captured by value because the local vector is gone when the callback runs.
    // The arguments are not forwarded: a target that moved from them would leave nothing for the
    // next.
    return [targets](Args... args) {
        for (const auto& target : targets) target(args...);
    };
}
}  // namespace

BrickCallbacks BrickListeners::combined() const {
    BrickCallbacks all;
    all.soundStarted = fanOut(listeners_, &BrickCallbacks::soundStarted);
    all.soundsCleared = fanOut(listeners_, &BrickCallbacks::soundsCleared);
    all.taskEvent = fanOut(listeners_, &BrickCallbacks::taskEvent);
    all.downloadDone = fanOut(listeners_, &BrickCallbacks::downloadDone);
    all.motorsChanged = fanOut(listeners_, &BrickCallbacks::motorsChanged);
    all.switchedOnChanged = fanOut(listeners_, &BrickCallbacks::switchedOnChanged);
    all.tick = fanOut(listeners_, &BrickCallbacks::tick);
    return all;
}

}  // namespace vbrick
