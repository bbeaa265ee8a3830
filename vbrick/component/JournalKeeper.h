#pragma once

#include <functional>

#include "component/BrickDispatch.h"
#include "component/Journal.h"
#include "component/VirtualBrick.h"

namespace vbrick {

// Hands each journal line to write: every call the dispatch receives, the brick's task events and
// the vehicle's pose at every motor change. write must outlive the brick and the dispatch.
void keepJournal(std::function<void(const QString& line)> write, VirtualBrick& brick,
                 BrickDispatch& dispatch);
// The same, written to a journal file.
void keepJournal(Journal& journal, VirtualBrick& brick, BrickDispatch& dispatch);

}  // namespace vbrick
