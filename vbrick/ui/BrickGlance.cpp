/*
 * Copies what the window shows out of the engine, the brick and the world into one value, so that
 * two moments can be compared without keeping the simulation's own objects. The equality of two
 * glances covers every field, while movedSince looks at a chosen part of them.
 */
#include "ui/BrickGlance.h"

#include "sim/Simulation.h"

namespace vbrick {

VehicleLook vehicleLookOf(const Simulation& simulation) {
    const World& world = simulation.world();
    const Brick& brick = simulation.engine().brick();
    // Filled by position, so the order must match the members of VehicleLook.
    return {world.pose(), world.turntableDegrees(), brick.motors(), brick.sensors(),
            world.bumperPressed()};
}

BrickGlance BrickGlance::of(const Simulation& simulation) {
    const BrickEngine& engine = simulation.engine();
    const Brick& brick = engine.brick();
    const World& world = simulation.world();
    BrickGlance glance;
    glance.vehicle = vehicleLookOf(simulation);
    glance.switchedOn = engine.switchedOn();
    glance.selectedSlot = brick.selectedSlot();
    glance.display = brick.display();
    glance.displayValue = brick.displayValue();
    if (const std::optional<ProgramPosition> running = engine.runningProgram()) {
        glance.runningSlot = running->slot;
        glance.runningTask = running->task;
        glance.runningStep = running->step;
    }
    glance.storedDefinitions = engine.storedDefinitions().count;
    glance.batteryBars = brick.batteryBars();
    const std::deque<Sound>& sounds = brick.soundQueue();
    // The front and the count stand for the whole queue: when one of two equal sounds ends, the
    // front looks the same but the count drops from 2 to 1.
    if (!sounds.empty()) glance.firstSound = sounds.front();
    glance.waitingSounds = sounds.size();
    glance.pathPoints = world.path().size();
    glance.obstacles = world.scene().obstacles.size();
    // Qt's cache key stands for the image's content, so no pixels need comparing.
    glance.floorKey = world.scene().floor.cacheKey();
    return glance;
}

// Sensors and the bumper are left out although they belong to the vehicle's look; a change in them
// alone shows up only in ==.
bool BrickGlance::movedSince(const BrickGlance& earlier) const {
    const VehicleLook& was = earlier.vehicle;
    return vehicle.pose != was.pose || vehicle.turntableDegrees != was.turntableDegrees ||
           vehicle.motors != was.motors || runningSlot != earlier.runningSlot ||
           runningTask != earlier.runningTask || runningStep != earlier.runningStep ||
           firstSound != earlier.firstSound || waitingSounds != earlier.waitingSounds ||
           pathPoints != earlier.pathPoints;
}

}  // namespace vbrick
