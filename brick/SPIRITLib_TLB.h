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

    // One method per operation of the table, named after it, e.g. bool MotorsOn(const QString&).
#define KIWA_SPIRIT_METHOD(name, number, result, params, names, when, rules, listing) \
    result name params;
    KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_METHOD)
#undef KIWA_SPIRIT_METHOD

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
