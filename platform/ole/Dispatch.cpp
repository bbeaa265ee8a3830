/*
 * Turns arguments between the caller's order and the last-first order of a dispatch call: (1, 2,
 * 3) is stored as 3, 2, 1, and reversing that again restores the caller's order.
 */
#include "ole/Dispatch.h"

#include <algorithm>

DispParams DispParams::fromPositional(std::initializer_list<Variant> positional) {
    return fromPositional(std::vector<Variant>(positional));
}

DispParams DispParams::fromPositional(const std::vector<Variant>& positional) {
    DispParams params;
    params.reversed_.assign(positional.rbegin(), positional.rend());
    return params;
}

std::vector<Variant> DispParams::toPositional() const {
    return {reversed_.rbegin(), reversed_.rend()};
}

Variant dispatchMethod(IDispatch& target, DispId member, std::initializer_list<Variant> args) {
    return target.invoke(member, DispParams::fromPositional(args));
}
