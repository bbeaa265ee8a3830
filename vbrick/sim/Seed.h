#pragma once

#include <QString>
#include <cstdint>

namespace vbrick {

// The seed of a brick's random values, read from text by one rule wherever it is given: a whole
// number from 0 to 4294967295. Throws spirit::ReadableError naming where it came from otherwise.
std::uint32_t parseSeed(const QString& text, const QString& givenBy);

}  // namespace vbrick
