#pragma once

namespace vbrick {

// What the brick's sensor inputs see, supplied by the simulated vehicle in its scene.
class SensorInput {
public:
    virtual ~SensorInput() = default;
    // The light that sensor 0, 1 or 2 sees, in percent.
    virtual int lightPercent(int sensor) = 0;
    // Whether the bumper at sensor 0, 1 or 2 is pressed.
    virtual bool touchPressed(int sensor) = 0;
};

}  // namespace vbrick
