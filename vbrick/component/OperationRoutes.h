#pragma once

#include <functional>
#include <map>

#include "SpiritOperations.h"
#include "engine/BrickEngine.h"

namespace vbrick {

// Carries out one operation on the engine: converts the call's arguments to the engine's types
// (throwing EOleSysError for one that does not convert) and wraps the answer.
using OperationRoute = std::function<Variant(BrickEngine&, const DispParams&)>;

// The engine method behind each member number of the operation table.
const std::map<DispId, OperationRoute>& operationRoutes();

}  // namespace vbrick
