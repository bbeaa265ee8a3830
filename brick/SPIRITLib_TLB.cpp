/*
 * Carries calls and events between C++ code and the hosted brick-control component. A method made
 * from the operation table goes through call(), which wraps the arguments as Variants, invokes the
 * member by number on the cached interface and converts the answer back. Events run the other way:
 * deliverEvent() turns a list position into a handler, and deliver() converts the values for it.
 */
#include "SPIRITLib_TLB.h"

#include <utility>

#include "ole/Exceptions.h"

namespace {
// The branches compare exact types, so callers strip const and references first; const QString&
// would match none of them.
template <class T>
T fromVariant(const Variant& value) {
    if constexpr (std::is_same_v<T, bool>) return value.toBool();
    if constexpr (std::is_same_v<T, short>) return value.toInt16();
    if constexpr (std::is_same_v<T, int>) return value.toInt32();
    if constexpr (std::is_same_v<T, QString>) return value.toString();
}

template <class... P>
void deliver(QObject* sender, const std::function<void(QObject*, P...)>& slot,
             const std::vector<Variant>& args) {
    if (!slot) return;
    // Checked before args[I] is read, so a short list is never indexed past its end. An event
    // without a handler has already returned, whatever its argument count.
    if (args.size() != sizeof...(P)) throw EOleSysError(hresult::BadParamCount);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        slot(sender, fromVariant<std::remove_cvref_t<P>>(args[I])...);
    }
    (std::index_sequence_for<P...>{});
}
}  // namespace

TSpirit::TSpirit(QWidget* parent) : TOleControl(parent) {
    createControl();
}

// The cached interface is released here, before the host lets the component go.
TSpirit::~TSpirit() {
    interface_.reset();
}

void TSpirit::initControlData(ControlData& control) {
    control.classId = CLASS_Spirit;
    control.eventIid = DIID__DSpiritEvents;
// Only the numbers are stored, in list order: index 0 holds 1, for OnInputChange. deliverEvent
// counts through the same list, so both must expand it unchanged.
#define KIWA_SPIRIT_EVENT_ID(name, number, params) control.eventDispIds.push_back(number);
    KIWA_SPIRIT_EVENTS(KIWA_SPIRIT_EVENT_ID)
#undef KIWA_SPIRIT_EVENT_ID
    control.eventSlots = [this](std::size_t slot, const std::vector<Variant>& args) {
        deliverEvent(slot, args);
    };
}

// The host numbers the events by their position in the interface's list.
void TSpirit::deliverEvent(std::size_t slot, const std::vector<Variant>& args) {
    // Grows by one per entry compared: slot 2 fails against 0 and 1, then reaches
    // OnRetransmitInfo. A slot of 9 or more matches nothing and its event is dropped.
    std::size_t position = 0;
#define KIWA_SPIRIT_DELIVER(name, number, params) \
    if (slot == position++) return deliver(this, name, args);
    KIWA_SPIRIT_EVENTS(KIWA_SPIRIT_DELIVER)
#undef KIWA_SPIRIT_DELIVER
}

std::shared_ptr<IDispatch> TSpirit::defaultInterface() {
    // Fetched at the first use, not in the constructor, and kept until the destructor resets it.
    if (!interface_) interface_ = controlInterface(DIID__DSpirit);
    return interface_;
}

template <spirit::Op op, class... Args>
auto TSpirit::call(const Args&... args) {
    using Traits = FunctionTraits<typename SpiritSignature<op>::Function>;
    // Args are deduced without const or reference and FunctionTraits strips the table's types
    // likewise, so an int passed for a short stops the build.
    static_assert(std::is_same_v<typename Traits::Arguments, std::tuple<Args...>>,
                  "arguments differ from the operation table");
    // A counted reference for the call, released also when the call fails.
    const std::shared_ptr<IDispatch> target = defaultInterface();
    const Variant answer = dispatchMethod(*target, static_cast<DispId>(op), {Variant(args)...});
    return fromVariant<typename Traits::Result>(answer);
}

#define KIWA_SPIRIT_METHOD(name, number, result, params, names, when, rules, listing) \
    result TSpirit::name params {                                                     \
        return call<spirit::Op::name> names;                                          \
    }
KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_METHOD)
#undef KIWA_SPIRIT_METHOD

short TSpirit::getShortProperty(DispId property) {
    return defaultInterface()->getProperty(property).toInt16();
}
void TSpirit::setShortProperty(DispId property, short value) {
    defaultInterface()->putProperty(property, Variant(value));
}
short TSpirit::ComPortNo() {
    return getShortProperty(DISPID_ComPortNo);
}
void TSpirit::setComPortNo(short value) {
    setShortProperty(DISPID_ComPortNo, value);
}
short TSpirit::LinkType() {
    return getShortProperty(DISPID_LinkType);
}
void TSpirit::setLinkType(short value) {
    setShortProperty(DISPID_LinkType, value);
}
short TSpirit::PBrick() {
    return getShortProperty(DISPID_PBrick);
}
void TSpirit::setPBrick(short value) {
    setShortProperty(DISPID_PBrick, value);
}
