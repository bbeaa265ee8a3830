#pragma once

#include <stdexcept>

namespace spirit {

// The one kind of error the brick, its scenes, its files and its tools report to a person: the
// message is German text written for the user and shown as it stands. Errors in the program's
// own logic stay standard exceptions and never reach a user as this kind.
class ReadableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace spirit
