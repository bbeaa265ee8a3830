/*
 * Describes the brick-control interface as two macro lists, operations and events, which users
 * expand by passing in a macro X that is applied to each entry. Expanding the operations yields
 * the SpiritOp numbers and one SpiritSignature per operation; FunctionTraits takes such a function
 * type apart into answer type, argument tuple and wire kinds. At run time the operations can be
 * walked with spiritOperations() or looked up by number with findSpiritOperation().
 */
#pragma once

#include <QString>
#include <QUuid>
#include <tuple>
#include <type_traits>
#include <vector>

#include "ole/Dispatch.h"

// The brick-control component's identity.
inline const QUuid CLASS_Spirit{QStringLiteral("{F1018E83-A196-11CF-B6FA-80D8E6F30000}")};
// The interface that takes the calls and properties; TSpirit asks the control for it by this id.
// It differs from the event interface's id in a single digit, so the two are easily swapped.
inline const QUuid DIID__DSpirit{QStringLiteral("{D6CD40C1-A522-11D0-9800-D3C9B35D2C47}")};
inline const QUuid DIID__DSpiritEvents{QStringLiteral("{D6CD40C2-A522-11D0-9800-D3C9B35D2C47}")};

// The operations of the brick-control interface: name, member number, answer, arguments.
// Integers travel as 16-bit numbers, motor lists as texts.
#define KIWA_SPIRIT_OPERATIONS(X)                                                            \
    X(TaskEnd, 6, short, (), "closes the task definition and stores it in the selected slot") \
    X(TaskRun, 14, bool, (short), "starts a task of the selected slot")                      \
    X(TaskHalt, 15, bool, (short), "stops a task of the selected slot")                      \
    X(MotorsOn, 17, bool, (const QString&), "switches the listed motors on")                \
    X(MotorsOff, 18, bool, (const QString&), "switches the listed motors off")              \
    X(MotorsForward, 19, bool, (const QString&), "sets the listed motors to run forward")   \
    X(MotorsBackward, 20, bool, (const QString&), "sets the listed motors to run backward") \
    X(MotorsPower, 21, bool, (const QString&, short, short), "sets the motors' power")      \
    X(LinkOpen, 22, bool, (), "opens the link to the brick")                                 \
    X(SoundTone, 23, bool, (short, short), "plays a tone: frequency, duration")              \
    X(SoundPreset, 24, bool, (short), "plays a built-in sound")                              \
    X(VariableAssign, 25, bool, (short, short, short), "variable = source, number")          \
    X(VariableAdd, 27, bool, (short, short, short), "variable += source, number")            \
    X(AuxiliarySetting, 32, bool, (short, short), "selects what the brick shows")            \
    X(BatteryLevel, 36, short, (), "reads the battery")                                      \
    X(ProbeC, 37, bool, (), "third link probe")                                              \
    X(EmergencyStop, 38, bool, (), "stops everything on the brick")                          \
    X(TaskBegin, 39, bool, (short), "begins recording a task definition")                    \
    X(SensorKind, 42, bool, (short, short), "sets a sensor's kind")                          \
    X(SensorScaling, 43, bool, (short, short, short), "sets a sensor's mode")                \
    X(MotorsFlip, 45, bool, (const QString&), "reverses the listed motors")                 \
    X(ProgramSlot, 48, bool, (short), "selects a program slot")                              \
    X(IfBlockElse, 51, bool, (), "begins the else part of an if block")                      \
    X(IfBlockEnd, 52, bool, (), "closes an if block")                                        \
    X(RepeatBlockEnd, 53, bool, (), "closes a repeat block")                                 \
    X(WhileBlockEnd, 54, bool, (), "closes a while block")                                   \
    X(IfBlockBegin, 55, bool, (short, short, short, short, short), "opens an if block")      \
    X(WhileBlockBegin, 56, bool, (short, short, short, short, short), "opens a while block") \
    X(PauseFor, 59, bool, (short, short), "waits: source, time")                             \
    X(RepeatBlockBegin, 60, bool, (short, short), "opens a repeat block: source, count")     \
    X(ProbeB, 77, bool, (), "second link probe")                                             \
    X(ProbeA, 79, bool, (), "first link probe")                                              \
    X(LinkClose, 85, bool, (), "closes the link to the brick")

// The component's events: name, member number, parameters after the sender.
#define KIWA_SPIRIT_EVENTS(X)                                 \
    X(OnInputChange, 1, (short, short))                       \
    X(OnVariableChange, 2, (short, short))                    \
    X(OnRetransmitInfo, 3, (short))                           \
    X(OnDownloadDone, 4, (short, short))                      \
    X(OnDownloadTime, 5, (int))                               \
    X(OnAsyncronBrickError, 6, (short, const QString&))       \
    X(OnDownloadSize, 7, (int))                               \
    X(OnDownloadTimeAndSize, 8, (int, int))                   \
    X(OndownloadStatus, 9, (int, int, short))

// The three properties, by member number.
inline constexpr DispId DISPID_ComPortNo = 1;
// Property numbers share the member numbering of the operations, which start at 6, so the two do
// not collide. Events also use 1 to 3, but they belong to a separate interface.
inline constexpr DispId DISPID_LinkType = 2;
// The three numbers must stay consecutive, with ComPortNo lowest and PBrick highest: the logging
// component tests that range and subtracts DISPID_ComPortNo to index its settings, so 3 becomes
// index 2.
inline constexpr DispId DISPID_PBrick = 3;

// Each enumerator's value is the member number itself, TaskEnd being 6, so a cast to DispId gives
// the number to call without a lookup.
enum class SpiritOp : DispId {
#define KIWA_SPIRIT_ENUM(name, number, result, args, comment) name = number,
    KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_ENUM)
#undef KIWA_SPIRIT_ENUM
};

// Declared without a body, so using the signature of a number that has no table entry fails to
// compile.
template <SpiritOp op>
struct SpiritSignature;
// The table's argument list brings its own parentheses, so result and args side by side form a
// function type: MotorsPower gives bool(const QString&, short, short). Two operations with the
// same number would define one specialization twice, which the compiler rejects.
#define KIWA_SPIRIT_SIGNATURE(name, number, result, args, comment) \
    template <>                                                    \
    struct SpiritSignature<SpiritOp::name> {                       \
        using Function = result args;                              \
    };
KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_SIGNATURE)
#undef KIWA_SPIRIT_SIGNATURE

// The wire kind of a C++ argument or answer type.
template <class T>
constexpr VarType wireTypeOf() {
    using Plain = std::remove_cvref_t<T>;
    // Const and references are gone by here, so const QString& and QString both give Bstr. A
    // further type used in the tables needs a branch here and in the proxy's fromVariant.
    if constexpr (std::is_same_v<Plain, bool>) return VarType::Bool;
    if constexpr (std::is_same_v<Plain, short>) return VarType::I2;
    if constexpr (std::is_same_v<Plain, int>) return VarType::I4;
    if constexpr (std::is_same_v<Plain, QString>) return VarType::Bstr;
}

template <class F>
struct FunctionTraits;
// Matches a plain function type and splits it. Arguments drops const and references so that it can
// be compared with the types deduced in TSpirit::call.
template <class R, class... A>
struct FunctionTraits<R(A...)> {
    using Result = R;
    using Arguments = std::tuple<std::remove_cvref_t<A>...>;
    // Works for events too, written as void plus their parameters: void(short, const QString&)
    // gives I2, Bstr. An empty parameter list gives an empty vector.
    static std::vector<VarType> argumentTypes() { return {wireTypeOf<A>()...}; }
};

struct SpiritOperationInfo {
    DispId number;
    QString name;
    // The logging component picks its reply by this kind: true for Bool, a number for I2.
    VarType answer;
    // In call order; the logging component refuses a call whose parameter count differs from this
    // size.
    std::vector<VarType> arguments;
    QString comment;
};

// The interface table in the documentation prints its rows in the order of this list.
const std::vector<SpiritOperationInfo>& spiritOperations();
// The operation with that member number, or null.
const SpiritOperationInfo* findSpiritOperation(DispId number);
