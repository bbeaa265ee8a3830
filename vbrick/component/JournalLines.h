#pragma once

#include <QString>
#include <cstdint>

#include "component/BrickDispatch.h"
#include "engine/Callbacks.h"
#include "world/Pose.h"

namespace vbrick {

// The journal's lines, without their line end.

// "<ms> call <member> <Name>(<args>) -> <answer>", the answer true, false, a number, or
// "error: <description>".
QString callLine(std::int64_t ms, const ReceivedCall& call);
// "<ms> task run|halt|end <slot> <task>"; a program stopped by a failing step adds its message:
// "<ms> task fail <slot> <task>: <message>".
QString taskLine(std::int64_t ms, const TaskEvent& event);
// "<ms> pose <x cm> <y cm> <heading degrees>", each with one decimal.
QString poseLine(std::int64_t ms, const Pose& pose);

}  // namespace vbrick
