/*
 * Carries calls addressed by member number to the simulated brick's engine. A call is looked up in
 * the operation table, carried out, and reported to the observers with its answer or error before
 * the caller gets either. The engine's own errors leave as component errors with a description.
 * The settings are kept here, apart from the engine, and are reached as properties.
 */
#include "component/BrickDispatch.h"

#include "SpiritOperations.h"
#include "component/BrickErrors.h"
#include "component/OperationRoutes.h"
#include "engine/BrickError.h"

namespace vbrick {

BrickDispatch::BrickDispatch(Simulation& simulation) : simulation_(simulation) {}

void BrickDispatch::addCallObserver(std::function<void(const ReceivedCall&)> observer) {
    observers_.push_back(std::move(observer));
}

void BrickDispatch::tell(const ReceivedCall& call) const {
    for (const auto& observer : observers_) observer(call);
}

void BrickDispatch::setEventSink(OleObject::EventSink sink) {
    events_ = std::move(sink);
}

Variant BrickDispatch::invoke(DispId member, const DispParams& params) {
    ReceivedCall call{member, {}, params.toPositional(), std::nullopt, {}};
    const SpiritOperationInfo* op = findSpiritOperation(member);
    if (op) call.name = op->name;
    if (beforeEachCall_) beforeEachCall_();
    try {
        call.answer = carryOut(op, params);
    } catch (const std::exception& error) {
        call.error = QString::fromUtf8(error.what());
        // Observers hear of the failure before the caller does. The bare throw passes on the same
        // exception with its type, which callers need to tell the kinds apart.
        tell(call);
        throw;
    }
    tell(call);
    // Reached only when TaskEnd was answered, and after the observers, so a journal has the call
    // before the sink reacts to the event.
    if (member == static_cast<DispId>(spirit::Op::TaskEnd)) announceDownload();
    return *call.answer;
}

Variant BrickDispatch::carryOut(const SpiritOperationInfo* op, const DispParams& params) {
    if (!op) throw EOleSysError(hresult::MemberNotFound);
    BrickEngine& engine = simulation_.engine();
    try {
        // Checked before the route is run, so a route can rely on getting as many arguments as the
        // table lists.
        if (params.count() != op->arguments.size()) throw EOleSysError(hresult::BadParamCount);
        return operationRoute(op->operation)(engine, params);
    } catch (const BrickError& error) {
        // What this throws is not caught by the handler below, since handlers of one try do not
        // catch for each other.
        throwComponentError(QString::fromStdString(error.what()));
    } catch (const EOleSysError&) {
        // A step refused for the count or the kind of its arguments ends an unfinished
        // definition, as one refused for a value does.
        if (engine.recording() && op->operation.recorded) {
            engine.abandonDefinition();
        }
        throw;
    }
}

void BrickDispatch::announceDownload() {
    if (!events_) return;
    const auto slot = static_cast<std::int16_t>(simulation_.engine().brick().selectedSlot());
    events_(static_cast<DispId>(spirit::Event::OnDownloadDone),
            {Variant(std::int16_t{0}), Variant(slot)});
}

// Returns a reference so that reading and writing share one switch and refuse an unknown member
// alike.
std::int16_t& BrickDispatch::property(DispId property) {
    switch (property) {
        case DISPID_ComPortNo:
            return settings_.comPortNo;
        case DISPID_LinkType:
            return settings_.linkType;
        case DISPID_PBrick:
            return settings_.pBrick;
        default:
            throw EOleSysError(hresult::MemberNotFound);
    }
}

Variant BrickDispatch::getProperty(DispId id) {
    return Variant(property(id));
}

void BrickDispatch::putProperty(DispId id, const Variant& value) {
    std::int16_t& target = property(id);
    // Converted and checked before the assignment, so a refused value leaves the old setting in
    // place.
    const std::int16_t number = value.toInt16();
    if (id == DISPID_LinkType && number != BrickSettings::kBuiltInLink) {
        throwComponentError(QStringLiteral("LinkType: Verbindungsart %1 gibt es nicht (nur 0, der "
                                           "eingebaute virtuelle Baustein)")
                                .arg(number));
    }
    target = number;
}

}  // namespace vbrick
