#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vbrick {

// A list of the brick's motors as callers write it: the digits 0, 1 and 2, each at most once,
// at least one, e.g. "0", "02" or "012".
class MotorList {
public:
    MotorList() = default;

    // Throws BrickError naming the operation and the list when the text is not such a list.
    static MotorList parse(std::string_view text, std::string_view operation);
    // Motors 0, 1 and 2.
    static MotorList all();

    bool contains(int motor) const { return (mask_ & (1u << motor)) != 0; }
    // The motors named, in ascending order.
    std::vector<int> motors() const;
    // The list as it was written.
    const std::string& text() const { return text_; }

private:
    std::string text_;
    unsigned mask_ = 0;
};

}  // namespace vbrick
