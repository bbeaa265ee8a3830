#pragma once

#include <memory>

#include "ui/AudioOutput.h"

namespace vbrick {

// The machine's default sound output, served by the audio module beside the library or program
// this code is part of. The module and the audio libraries it needs are loaded at the first call,
// so that they cost nothing until a sound plays. Null when the machine has no output for these
// samples or the module is missing; a module that others could have changed or that does not load
// is also said on the terminal.
std::unique_ptr<AudioOutput> openAudioOutput(int sampleRate, qsizetype bufferBytes);

}  // namespace vbrick
