#pragma once

#include "ReadableError.h"

namespace vbrick {

// What the brick itself refuses: the message names the operation and the bad value or step.
class BrickError : public spirit::ReadableError {
public:
    using spirit::ReadableError::ReadableError;
};

}  // namespace vbrick
