/*
 * Keeps an optional file name for each slot and counts up version_ when one is set or removed, so
 * that a display can notice by comparing one number. Slots out of range are ignored.
 */
#include "ui/ProgramNames.h"

#include "ui/StateText.h"

namespace vbrick {

namespace {

bool inRange(int slot) {
    return slot >= 0 && slot < spirit::kSlotCount;
}

}  // namespace

void ProgramNames::remember(int slot, const QString& name) {
    if (!inRange(slot)) return;
    named_[static_cast<std::size_t>(slot)] = name;
    ++version_;
}

void ProgramNames::forget(int slot) {
    if (!inRange(slot) || !named_[static_cast<std::size_t>(slot)]) return;
    named_[static_cast<std::size_t>(slot)].reset();
    ++version_;
}

QString ProgramNames::nameOf(int slot, const Task& steps) const {
    // An empty program never goes by a file's name, even while the slot still keeps one.
    if (inRange(slot) && !steps.empty()) {
        if (const std::optional<QString>& named = named_[static_cast<std::size_t>(slot)]) {
            return *named;
        }
    }
    return programName(steps);
}

}  // namespace vbrick
