#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "SpiritOperations.h"
#include "component/StoredState.h"
#include "ole/Component.h"
#include "ole/Dispatch.h"
#include "sim/Simulation.h"

namespace vbrick {

// One call as the component received it, with its answer or the description of its error.
struct ReceivedCall {
    DispId member = 0;
    QString name;  // from the operation table; empty for a member the component does not have
    std::vector<Variant> args;  // in the caller's order
    std::optional<Variant> answer;
    QString error;
};

// The brick-control dispatch interface served by the virtual brick: checks each call against the
// operation table, carries it out on the simulation's engine and answers as the interface says.
// The brick's own errors reach the caller as EOleException with the brick's German description.
// The simulation must outlive the dispatch.
class BrickDispatch : public IDispatch {
public:
    explicit BrickDispatch(Simulation& simulation);

    Variant invoke(DispId member, const DispParams& params) override;
    Variant getProperty(DispId property) override;
    void putProperty(DispId property, const Variant& value) override;

    const BrickSettings& settings() const { return settings_; }
    void setSettings(const BrickSettings& settings) { settings_ = settings; }

    // Runs before each call is carried out, for the clock to bring brick time up to its moment.
    void setBeforeEachCall(std::function<void()> hook) { beforeEachCall_ = std::move(hook); }
    // Adds a listener that hears every call after it has been answered or has failed.
    void addCallObserver(std::function<void(const ReceivedCall&)> observer);
    // Receives the component's events, OnDownloadDone after each TaskEnd.
    void setEventSink(OleObject::EventSink sink);

private:
    Variant carryOut(const SpiritOperationInfo* op, const DispParams& params);
    void announceDownload();
    std::int16_t& property(DispId property);

    Simulation& simulation_;
    BrickSettings settings_;
    void tell(const ReceivedCall& call) const;

    std::function<void()> beforeEachCall_;
    std::vector<std::function<void(const ReceivedCall&)>> observers_;
    OleObject::EventSink events_;
};

}  // namespace vbrick
