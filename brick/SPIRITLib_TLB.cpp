#include "SPIRITLib_TLB.h"

#include <utility>

#include "ole/Exceptions.h"

namespace {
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
    if (args.size() != sizeof...(P)) throw EOleSysError(hresult::BadParamCount);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        slot(sender, fromVariant<std::remove_cvref_t<P>>(args[I])...);
    }(std::index_sequence_for<P...>{});
}
}  // namespace

TSpirit::TSpirit(QWidget* parent) : TOleControl(parent) { createControl(); }

// The cached interface is released here, before the host lets the component go.
TSpirit::~TSpirit() { interface_.reset(); }

void TSpirit::initControlData(ControlData& control) {
    control.classId = CLASS_Spirit;
    control.eventIid = DIID__DSpiritEvents;
#define KIWA_SPIRIT_EVENT_ID(name, number, params) control.eventDispIds.push_back(number);
    KIWA_SPIRIT_EVENTS(KIWA_SPIRIT_EVENT_ID)
#undef KIWA_SPIRIT_EVENT_ID
    control.eventSlots = [this](std::size_t slot, const std::vector<Variant>& args) {
        deliverEvent(slot, args);
    };
}

void TSpirit::deliverEvent(std::size_t slot, const std::vector<Variant>& args) {
    switch (slot) {
        case 0: return deliver(this, OnInputChange, args);
        case 1: return deliver(this, OnVariableChange, args);
        case 2: return deliver(this, OnRetransmitInfo, args);
        case 3: return deliver(this, OnDownloadDone, args);
        case 4: return deliver(this, OnDownloadTime, args);
        case 5: return deliver(this, OnAsyncronBrickError, args);
        case 6: return deliver(this, OnDownloadSize, args);
        case 7: return deliver(this, OnDownloadTimeAndSize, args);
        case 8: return deliver(this, OndownloadStatus, args);
        default: return;
    }
}

std::shared_ptr<IDispatch> TSpirit::defaultInterface() {
    if (!interface_) interface_ = controlInterface(DIID__DSpirit);
    return interface_;
}

template <SpiritOp op, class... Args>
auto TSpirit::call(const Args&... args) {
    using Traits = FunctionTraits<typename SpiritSignature<op>::Function>;
    static_assert(std::is_same_v<typename Traits::Arguments, std::tuple<Args...>>,
                  "arguments differ from the operation table");
    // A counted reference for the call, released also when the call fails.
    const std::shared_ptr<IDispatch> target = defaultInterface();
    const Variant answer = dispatchMethod(*target, static_cast<DispId>(op), {Variant(args)...});
    return fromVariant<typename Traits::Result>(answer);
}

short TSpirit::TaskEnd() { return call<SpiritOp::TaskEnd>(); }
bool TSpirit::TaskRun(short task) { return call<SpiritOp::TaskRun>(task); }
bool TSpirit::TaskHalt(short task) { return call<SpiritOp::TaskHalt>(task); }
bool TSpirit::MotorsOn(const QString& motors) { return call<SpiritOp::MotorsOn>(motors); }
bool TSpirit::MotorsOff(const QString& motors) { return call<SpiritOp::MotorsOff>(motors); }
bool TSpirit::MotorsForward(const QString& motors) {
    return call<SpiritOp::MotorsForward>(motors);
}
bool TSpirit::MotorsBackward(const QString& motors) {
    return call<SpiritOp::MotorsBackward>(motors);
}
bool TSpirit::MotorsPower(const QString& motors, short source, short number) {
    return call<SpiritOp::MotorsPower>(motors, source, number);
}
bool TSpirit::LinkOpen() { return call<SpiritOp::LinkOpen>(); }
bool TSpirit::SoundTone(short frequency, short duration) {
    return call<SpiritOp::SoundTone>(frequency, duration);
}
bool TSpirit::SoundPreset(short sound) { return call<SpiritOp::SoundPreset>(sound); }
bool TSpirit::VariableAssign(short variable, short source, short number) {
    return call<SpiritOp::VariableAssign>(variable, source, number);
}
bool TSpirit::VariableAdd(short variable, short source, short number) {
    return call<SpiritOp::VariableAdd>(variable, source, number);
}
bool TSpirit::AuxiliarySetting(short source, short number) {
    return call<SpiritOp::AuxiliarySetting>(source, number);
}
short TSpirit::BatteryLevel() { return call<SpiritOp::BatteryLevel>(); }
bool TSpirit::ProbeC() { return call<SpiritOp::ProbeC>(); }
bool TSpirit::EmergencyStop() { return call<SpiritOp::EmergencyStop>(); }
bool TSpirit::TaskBegin(short task) { return call<SpiritOp::TaskBegin>(task); }
bool TSpirit::SensorKind(short sensor, short kind) {
    return call<SpiritOp::SensorKind>(sensor, kind);
}
bool TSpirit::SensorScaling(short sensor, short mode, short third) {
    return call<SpiritOp::SensorScaling>(sensor, mode, third);
}
bool TSpirit::MotorsFlip(const QString& motors) { return call<SpiritOp::MotorsFlip>(motors); }
bool TSpirit::ProgramSlot(short slot) { return call<SpiritOp::ProgramSlot>(slot); }
bool TSpirit::IfBlockElse() { return call<SpiritOp::IfBlockElse>(); }
bool TSpirit::IfBlockEnd() { return call<SpiritOp::IfBlockEnd>(); }
bool TSpirit::RepeatBlockEnd() { return call<SpiritOp::RepeatBlockEnd>(); }
bool TSpirit::WhileBlockEnd() { return call<SpiritOp::WhileBlockEnd>(); }
bool TSpirit::IfBlockBegin(short source1, short number1, short relation, short source2,
                           short number2) {
    return call<SpiritOp::IfBlockBegin>(source1, number1, relation, source2, number2);
}
bool TSpirit::WhileBlockBegin(short source1, short number1, short relation, short source2,
                              short number2) {
    return call<SpiritOp::WhileBlockBegin>(source1, number1, relation, source2, number2);
}
bool TSpirit::PauseFor(short source, short time) { return call<SpiritOp::PauseFor>(source, time); }
bool TSpirit::RepeatBlockBegin(short source, short count) {
    return call<SpiritOp::RepeatBlockBegin>(source, count);
}
bool TSpirit::ProbeB() { return call<SpiritOp::ProbeB>(); }
bool TSpirit::ProbeA() { return call<SpiritOp::ProbeA>(); }
bool TSpirit::LinkClose() { return call<SpiritOp::LinkClose>(); }

short TSpirit::getShortProperty(DispId property) {
    return defaultInterface()->getProperty(property).toInt16();
}
void TSpirit::setShortProperty(DispId property, short value) {
    defaultInterface()->putProperty(property, Variant(value));
}
short TSpirit::ComPortNo() { return getShortProperty(DISPID_ComPortNo); }
void TSpirit::setComPortNo(short value) { setShortProperty(DISPID_ComPortNo, value); }
short TSpirit::LinkType() { return getShortProperty(DISPID_LinkType); }
void TSpirit::setLinkType(short value) { setShortProperty(DISPID_LinkType, value); }
short TSpirit::PBrick() { return getShortProperty(DISPID_PBrick); }
void TSpirit::setPBrick(short value) { setShortProperty(DISPID_PBrick, value); }
