#pragma once

#include <cstdint>
#include <string>

#include "engine/Step.h"

namespace vbrick {

// A short German line that tells a pupil what a step does, e.g. "Wiederhole 4 mal",
// "Warte 2,00 s" or "Motoren 0, 1, 2 an".
std::string describeStep(const Step& step);

// The value that (source, number) names, e.g. "Variable 1", "45", "Sensor 0".
std::string describeValue(std::int16_t source, std::int16_t number);

}  // namespace vbrick
