#pragma once

#include <QString>
#include <array>
#include <optional>

#include "BrickOperations.h"
#include "engine/Step.h"

namespace vbrick {

// The names of the programs opened from files in the brick window, e.g. "quadrat.txt". A slot
// keeps its file's name until the next download into it, Kiwa's or the window's; then the
// program goes by the brick's own name for it again.
class ProgramNames {
public:
    void remember(int slot, const QString& name);
    void forget(int slot);
    // The file's name of the program in the slot, else programName(steps).
    QString nameOf(int slot, const Task& steps) const;
    // Counts the changes: a part that keeps a name per download looks again when it changes.
    int version() const { return version_; }

private:
    std::array<std::optional<QString>, spirit::kSlotCount> named_;
    int version_ = 0;
};

}  // namespace vbrick
