#pragma once

#include <QtGlobal>
#include <cstddef>
#include <optional>

#include "engine/Brick.h"
#include "engine/Sound.h"
#include "ui/ScenePainter.h"

namespace vbrick {

class Simulation;

// What the brick window shows of the simulation, in a few numbers that are cheap to take. While
// they stay the same a resting window has nothing to bring up to date, so it compares them at
// each tick of the brick clock instead of asking every part.
struct BrickGlance {
    VehicleLook vehicle;
    bool switchedOn = false;
    int selectedSlot = 0;
    Display display{};
    int displayValue = 0;
    // Slot, task and step of the running program; -1 when none runs.
    int runningSlot = -1;
    int runningTask = -1;
    int runningStep = -1;
    int storedDefinitions = 0;
    int batteryBars = 0;
    std::optional<Sound> firstSound;
    std::size_t waitingSounds = 0;
    std::size_t pathPoints = 0;
    std::size_t obstacles = 0;
    qint64 floorKey = 0;

    static BrickGlance of(const Simulation& simulation);
    bool operator==(const BrickGlance&) const = default;
    // Whether the vehicle, the program or the sounds differ from the earlier glance: these
    // change from frame to frame, unlike a reading, the clock's second or a battery bar.
    bool movedSince(const BrickGlance& earlier) const;
};

// The vehicle as the scene view draws it.
VehicleLook vehicleLookOf(const Simulation& simulation);

}  // namespace vbrick
