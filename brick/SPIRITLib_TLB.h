#pragma once

#include <functional>
#include <memory>

#include "SpiritOperations.h"
#include "ole/OleControl.h"

// The proxy for the brick-control component hosted on a window: one method per operation, each
// calling its member by number and converting the answer.
// The handler type of an event with parameters P: it receives the sender first.
template <class F>
struct EventSlotOf;
template <class... P>
struct EventSlotOf<void(P...)> {
    using Type = std::function<void(QObject* Sender, P...)>;
};
template <class F>
using EventSlot = typename EventSlotOf<F>::Type;

class TSpirit : public TOleControl {
    Q_OBJECT

public:
    explicit TSpirit(QWidget* parent = nullptr);
    ~TSpirit() override;

    short TaskEnd();
    bool TaskRun(short task);
    bool TaskHalt(short task);
    bool MotorsOn(const QString& motors);
    bool MotorsOff(const QString& motors);
    bool MotorsForward(const QString& motors);
    bool MotorsBackward(const QString& motors);
    bool MotorsPower(const QString& motors, short source, short number);
    bool LinkOpen();
    bool SoundTone(short frequency, short duration);
    bool SoundPreset(short sound);
    bool VariableAssign(short variable, short source, short number);
    bool VariableAdd(short variable, short source, short number);
    bool AuxiliarySetting(short source, short number);
    short BatteryLevel();
    bool ProbeC();
    bool EmergencyStop();
    bool TaskBegin(short task);
    bool SensorKind(short sensor, short kind);
    bool SensorScaling(short sensor, short mode, short third);
    bool MotorsFlip(const QString& motors);
    bool ProgramSlot(short slot);
    bool IfBlockElse();
    bool IfBlockEnd();
    bool RepeatBlockEnd();
    bool WhileBlockEnd();
    bool IfBlockBegin(short source1, short number1, short relation, short source2, short number2);
    bool WhileBlockBegin(short source1, short number1, short relation, short source2,
                         short number2);
    bool PauseFor(short source, short time);
    bool RepeatBlockBegin(short source, short count);
    bool ProbeB();
    bool ProbeA();
    bool LinkClose();

    short ComPortNo();
    void setComPortNo(short value);
    short LinkType();
    void setLinkType(short value);
    short PBrick();
    void setPBrick(short value);

    // One slot per event of the interface's list, named after it; an empty slot drops its event.
#define KIWA_SPIRIT_EVENT_SLOT(name, number, params) EventSlot<void params> name;
    KIWA_SPIRIT_EVENTS(KIWA_SPIRIT_EVENT_SLOT)
#undef KIWA_SPIRIT_EVENT_SLOT

protected:
    void initControlData(ControlData& control) override;

private:
    template <spirit::Op op, class... Args>
    auto call(const Args&... args);
    std::shared_ptr<IDispatch> defaultInterface();
    short getShortProperty(DispId property);
    void setShortProperty(DispId property, short value);
    void deliverEvent(std::size_t slot, const std::vector<Variant>& args);

    std::shared_ptr<IDispatch> interface_;
};
