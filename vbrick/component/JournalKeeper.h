#pragma once

#include "component/BrickDispatch.h"
#include "component/Journal.h"
#include "component/VirtualBrick.h"

namespace vbrick {

// Writes to journal every call the dispatch receives, the brick's task events and the vehicle's
// pose at every motor change. The journal must outlive the brick and the dispatch.
void keepJournal(Journal& journal, VirtualBrick& brick, BrickDispatch& dispatch);

}  // namespace vbrick
