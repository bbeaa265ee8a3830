#pragma once

#include <stdexcept>

namespace vbrick {

// The one error the brick raises. Its message is German text that the user reads as it stands,
// naming the operation and the bad value or step.
class BrickError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vbrick
