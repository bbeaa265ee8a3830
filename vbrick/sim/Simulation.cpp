#include "sim/Simulation.h"

#include <utility>

namespace vbrick {

Simulation::Simulation(Scene scene, std::uint32_t seed)
    : world_(std::move(scene), std::mt19937(seed)), engine_(*this, seed), seed_(seed) {
    setCallbacks({});
}

void Simulation::setCallbacks(BrickCallbacks callbacks) {
    auto hostTick = std::move(callbacks.tick);
    // A host that follows every ms must see each one; without one, a vehicle standing still
    // lets quiet brick time pass at once.
    callbacks.rest =
        hostTick ? std::function<bool(int)>() : [this](int ms) { return world_.standStill(ms); };
    if (hostTick) {
        callbacks.tick = [this, hostTick](std::int64_t nowMs) {
            moveWorld();
            hostTick(nowMs);
        };
    } else {
        callbacks.tick = [this](std::int64_t) { moveWorld(); };
    }
    // The vehicle hears of every change of the motors, rather than looking at them every ms.
    auto hostMotors = std::move(callbacks.motorsChanged);
    callbacks.motorsChanged = [this, hostMotors](const Motors& motors) {
        world_.drive(motors);
        if (hostMotors) hostMotors(motors);
    };
    engine_.setCallbacks(std::move(callbacks));
    world_.drive(engine_.brick().motors());
}

}  // namespace vbrick
