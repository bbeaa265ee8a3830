/*
 * Reads a brick's state through its accessors, changes nothing, and aborts through invariant at
 * the first value out of range, so it can be called after any step of a run.
 */
#pragma once

#include "FuzzInput.h"
#include "engine/Battery.h"
#include "engine/Brick.h"
#include "engine/SoundQueue.h"

// What holds of the brick after any calls and any brick time.
inline void checkBrick(const vbrick::Brick& brick) {
    for (const vbrick::MotorState& motor : brick.motors()) {
        invariant(motor.power >= 0 && motor.power <= spirit::kMaxPower,
                  "a motor's power is 0 to 7");
    }
    invariant(brick.batteryBars() >= 0 && brick.batteryBars() <= vbrick::Battery::kFullBars,
              "the battery has 0 to 5 bars");
    invariant(brick.soundQueue().size() <= static_cast<std::size_t>(vbrick::SoundQueue::kCapacity),
              "the sound queue holds no more than it can");
    invariant(brick.selectedSlot() >= 0 && brick.selectedSlot() < spirit::kSlotCount,
              "the selected slot is 0 to 4");
    // Compared as a number, since an enum object can hold a value that none of its enumerators
    // names.
    const auto display = static_cast<int>(brick.display());
    invariant(display >= 0 && display <= static_cast<int>(spirit::Display::Slot),
              "the display shows one of its five things");
}
