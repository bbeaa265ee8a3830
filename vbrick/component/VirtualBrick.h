#pragma once

#include <QObject>
#include <cstdint>

#include "component/BrickClock.h"
#include "component/BrickListeners.h"
#include "sim/Simulation.h"

namespace vbrick {

// One virtual brick as its window and its component share it: the simulation, the clock that
// moves it and the listeners to its callbacks.
class VirtualBrick : public QObject {
    Q_OBJECT

public:
    VirtualBrick(Scene scene, std::uint32_t seed, QObject* parent = nullptr);

    Simulation& simulation() { return simulation_; }
    BrickClock& clock() { return clock_; }

    // Adds a listener to the brick's callbacks, heard as long as the brick lives. Setting the
    // simulation's callbacks directly would silence the other listeners.
    void addListener(BrickCallbacks listener);

private:
    Simulation simulation_;
    BrickListeners listeners_;
    BrickClock clock_;
};

}  // namespace vbrick
