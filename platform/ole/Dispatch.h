#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ole/Variant.h"

using DispId = std::int32_t;

// The arguments of one dispatch call, stored as the call expects them: the last argument first.
class DispParams {
public:
    static DispParams fromPositional(std::initializer_list<Variant> positional);
    static DispParams fromPositional(const std::vector<Variant>& positional);

    std::size_t count() const { return reversed_.size(); }
    // Argument i in the caller's order (0 is the first).
    const Variant& positional(std::size_t i) const { return reversed_[count() - 1 - i]; }
    std::vector<Variant> toPositional() const;

private:
    std::vector<Variant> reversed_;
};

// A dispatch interface: members and properties reached by number. A member that fails throws
// EOleException when it carries exception information, EOleSysError with the code otherwise.
class IDispatch {
public:
    virtual ~IDispatch() = default;
    virtual Variant invoke(DispId member, const DispParams& params) = 0;
    virtual Variant getProperty(DispId property) = 0;
    virtual void putProperty(DispId property, const Variant& value) = 0;
};

// Calls a member as a method with positional arguments.
Variant dispatchMethod(IDispatch& target, DispId member, std::initializer_list<Variant> args);
