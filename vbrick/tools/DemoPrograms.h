#pragma once

#include "engine/BrickEngine.h"
#include "world/BuiltInScenes.h"

namespace vbrick {

// Records into slot 1 the ready-made program that suits the scene, as a pupil would with Kiwa's
// buttons, and starts it: the square in the arena, the first program made for any other scene.
void startDemoProgram(BrickEngine& engine, BuiltInScene scene);

// The square driven again and again, so that motors and turntable never rest.
void startEndlessSquare(BrickEngine& engine);

}  // namespace vbrick
