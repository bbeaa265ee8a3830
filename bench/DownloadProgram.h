#pragma once

#include <cstdint>
#include <vector>

#include "CallScript.h"
#include "SpiritOperations.h"
#include "component/BrickDispatch.h"

// A call to the brick by operation, with its arguments in order.
inline void invoke(vbrick::BrickDispatch& brick, spirit::Op op, std::vector<Variant> args = {}) {
    brick.invoke(static_cast<DispId>(op), DispParams::fromPositional(args));
}

// Opens the link and records the calls as task 0 of the slot, as Kiwa downloads a program; the
// caller starts it.
inline void downloadProgram(vbrick::BrickDispatch& brick, std::int16_t slot,
                            const std::vector<spirit::ScriptedCall>& calls) {
    invoke(brick, spirit::Op::LinkOpen);
    invoke(brick, spirit::Op::ProgramSlot, {Variant(slot)});
    invoke(brick, spirit::Op::TaskBegin, {Variant(std::int16_t{0})});
    for (const auto& call : calls) brick.invoke(call.member, DispParams::fromPositional(call.args));
    invoke(brick, spirit::Op::TaskEnd);
}
