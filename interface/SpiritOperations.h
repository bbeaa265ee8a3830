#pragma once

#include <QString>
#include <QUuid>
#include <tuple>
#include <type_traits>
#include <vector>

#include "BrickOperations.h"
#include "ole/Dispatch.h"
#include "ole/Exceptions.h"

// The brick-control component's identity.
inline const QUuid CLASS_Spirit{QStringLiteral("{F1018E83-A196-11CF-B6FA-80D8E6F30000}")};
inline const QUuid DIID__DSpirit{QStringLiteral("{D6CD40C1-A522-11D0-9800-D3C9B35D2C47}")};
inline const QUuid DIID__DSpiritEvents{QStringLiteral("{D6CD40C2-A522-11D0-9800-D3C9B35D2C47}")};

// The code of every error the component reports about the brick itself.
inline constexpr HResult kSpiritErrorCode = hresult::fromBits(0x80040201);

// The three properties, by member number.
inline constexpr DispId DISPID_ComPortNo = 1;
inline constexpr DispId DISPID_LinkType = 2;
inline constexpr DispId DISPID_PBrick = 3;

template <spirit::Op op>
struct SpiritSignature;
#define KIWA_SPIRIT_SIGNATURE(name, number, result, params, names, when, rules, listing) \
    template <>                                                                          \
    struct SpiritSignature<spirit::Op::name> {                                           \
        using Function = result params;                                                  \
    };
KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_SIGNATURE)
#undef KIWA_SPIRIT_SIGNATURE

// The wire kind of a C++ argument or answer type.
template <class T>
constexpr VarType wireTypeOf() {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, bool>) return VarType::Bool;
    if constexpr (std::is_same_v<Plain, short>) return VarType::I2;
    if constexpr (std::is_same_v<Plain, int>) return VarType::I4;
    if constexpr (std::is_same_v<Plain, QString>) return VarType::Bstr;
}

template <class F>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R(A...)> {
    using Result = R;
    using Arguments = std::tuple<std::remove_cvref_t<A>...>;
    static std::vector<VarType> argumentTypes() { return {wireTypeOf<A>()...}; }
};

// An operation of the table with how it travels: member number, name, answer and argument kinds.
struct SpiritOperationInfo {
    const spirit::Operation& operation;
    DispId number;
    QString name;
    VarType answer;
    std::vector<VarType> arguments;
};

// The wire kinds of spirit::operations(), operation by operation in the same order.
const std::vector<SpiritOperationInfo>& spiritOperations();
// The operation with that member number, or null; found by the table's index.
const SpiritOperationInfo* findSpiritOperation(DispId number);
