#pragma once

#include "engine/BrickEngine.h"
#include "world/BuiltInScenes.h"

namespace vbrick {

// Records into slot 1 a program that suits the scene, as a pupil would with Kiwa's buttons, and
// starts it: the square in the arena, driving to the sheet's edge, following the track with one
// sensor and the line with two, and counting the green bars with a beep each.
void startDemoProgram(BrickEngine& engine, BuiltInScene scene);

// The square driven again and again, so that motors and turntable never rest.
void startEndlessSquare(BrickEngine& engine);

}  // namespace vbrick
