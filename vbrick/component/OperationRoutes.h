#pragma once

#include <functional>

#include "SpiritOperations.h"
#include "engine/BrickEngine.h"

namespace vbrick {

// Carries out one operation on the engine: converts the call's arguments to the engine's types
// (throwing EOleSysError for one that does not convert) and wraps the answer.
using OperationRoute = std::function<Variant(BrickEngine&, const DispParams&)>;

// The way to the engine of an operation of the table: a recorded one to BrickEngine::act, an
// immediate one to BrickEngine::call.
const OperationRoute& operationRoute(const spirit::Operation& operation);

}  // namespace vbrick
