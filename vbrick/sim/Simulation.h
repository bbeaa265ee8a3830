#pragma once

#include <cstdint>

#include "engine/BrickEngine.h"
#include "engine/SensorInput.h"
#include "world/World.h"

namespace vbrick {

// The brick on its vehicle: brick time moves both, one millisecond at a time, and the sensors
// read the floor under the vehicle. Deterministic for a given seed.
class Simulation : private SensorInput {
public:
    Simulation(Scene scene, std::uint32_t seed);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    BrickEngine& engine() { return engine_; }
    const BrickEngine& engine() const { return engine_; }
    World& world() { return world_; }
    const World& world() const { return world_; }

    // The host's callbacks; the simulation keeps the tick and the motors' changes for itself and
    // passes them on, and the rest for itself alone.
    void setCallbacks(BrickCallbacks callbacks);

    void advance(int ms) { engine_.advance(ms); }
    std::int64_t nowMs() const { return engine_.brick().clockMs(); }
    // The seed it began with: another simulation with the scene and this seed repeats it.
    std::uint32_t seed() const { return seed_; }
    // Brick time alone changes nothing but the brick's clock: the brick is idle and the vehicle
    // has come to a stop.
    bool resting() const { return engine_.idle() && world_.vehicleStandsStill(); }

private:
    int lightPercent(int sensor) override { return world_.lightPercent(sensor); }
    // A sensor set to touch is the front bumper.
    bool touchPressed(int) override { return world_.bumperPressed(); }
    void moveWorld() { world_.step(1); }

    World world_;
    BrickEngine engine_;
    std::uint32_t seed_;
};

}  // namespace vbrick
