/*
 * Turns a written list of motor digits into a bit mask, one bit per motor, and back into ascending
 * motor numbers. A malformed text throws, so no partly read list leaves parse.
 */
#include "engine/MotorList.h"

#include "BrickOperations.h"
#include "engine/BrickError.h"

namespace vbrick {

MotorList MotorList::parse(std::string_view text, std::string_view operation) {
    MotorList list;
    list.text_ = std::string(text);
    bool valid = !text.empty();
    for (const char digit : text) {
        const int motor = digit - '0';
        // The range test comes first because contains() shifts by motor, which must not be
        // negative. For "00" the second 0 is already in the mask.
        if (motor < 0 || motor >= spirit::kMotorCount || list.contains(motor)) {
            valid = false;
            break;
        }
        list.mask_ |= 1u << motor;
    }
    if (!valid) {
        throw BrickError(std::string(operation) + ": ungültige Motorliste \"" + list.text_ +
                         "\" (erlaubt sind die Ziffern 0, 1 und 2, jede höchstens einmal)");
    }
    return list;
}

MotorList MotorList::all() {
    MotorList list;
    list.text_ = "012";
    list.mask_ = (1u << spirit::kMotorCount) - 1;
    return list;
}

std::vector<int> MotorList::motors() const {
    std::vector<int> result;
    for (int motor = 0; motor < spirit::kMotorCount; ++motor) {
        if (contains(motor)) result.push_back(motor);
    }
    return result;
}

}  // namespace vbrick
