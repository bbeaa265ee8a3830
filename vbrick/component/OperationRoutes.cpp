#include "component/OperationRoutes.h"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace vbrick {

namespace {

// How an engine parameter travels on the wire, and how a call's argument becomes one.
template <class T>
struct Argument;

template <>
struct Argument<std::string_view> {
    using Wire = QString;
    using Held = std::string;
    static Held from(const Variant& value) { return value.toString().toStdString(); }
};

template <>
struct Argument<std::int16_t> {
    using Wire = short;
    using Held = std::int16_t;
    static Held from(const Variant& value) { return value.toInt16(); }
};

template <spirit::Op op, class Result, class... Params, std::size_t... I>
OperationRoute bind(Result (BrickEngine::*method)(Params...), std::index_sequence<I...>) {
    using Interface = FunctionTraits<typename SpiritSignature<op>::Function>;
    static_assert(std::is_same_v<typename Interface::Arguments,
                                 std::tuple<typename Argument<Params>::Wire...>>,
                  "the engine method takes other arguments than the operation table lists");
    static_assert(wireTypeOf<typename Interface::Result>() == wireTypeOf<Result>(),
                  "the engine method answers another kind than the operation table lists");
    return [method](BrickEngine& engine, [[maybe_unused]] const DispParams& params) {
        // Braced initialisation converts left to right, so the first bad argument is reported.
        std::tuple<typename Argument<Params>::Held...> held{
            Argument<Params>::from(params.positional(I))...};
        return Variant((engine.*method)(std::get<I>(held)...));
    };
}

template <spirit::Op op, class Result, class... Params>
std::pair<const DispId, OperationRoute> route(Result (BrickEngine::*method)(Params...)) {
    return {static_cast<DispId>(op), bind<op>(method, std::index_sequence_for<Params...>{})};
}

}  // namespace

const std::map<DispId, OperationRoute>& operationRoutes() {
    using E = BrickEngine;
    using O = spirit::Op;
    static const std::map<DispId, OperationRoute> routes{
        route<O::TaskEnd>(&E::taskEnd),
        route<O::TaskRun>(&E::taskRun),
        route<O::TaskHalt>(&E::taskHalt),
        route<O::MotorsOn>(&E::motorsOn),
        route<O::MotorsOff>(&E::motorsOff),
        route<O::MotorsForward>(&E::motorsForward),
        route<O::MotorsBackward>(&E::motorsBackward),
        route<O::MotorsPower>(&E::motorsPower),
        route<O::LinkOpen>(&E::linkOpen),
        route<O::SoundTone>(&E::soundTone),
        route<O::SoundPreset>(&E::soundPreset),
        route<O::VariableAssign>(&E::variableAssign),
        route<O::VariableAdd>(&E::variableAdd),
        route<O::AuxiliarySetting>(&E::auxiliarySetting),
        route<O::BatteryLevel>(&E::batteryLevel),
        route<O::ProbeC>(&E::probeC),
        route<O::EmergencyStop>(&E::emergencyStop),
        route<O::TaskBegin>(&E::taskBegin),
        route<O::SensorKind>(&E::sensorKind),
        route<O::SensorScaling>(&E::sensorScaling),
        route<O::MotorsFlip>(&E::motorsFlip),
        route<O::ProgramSlot>(&E::programSlot),
        route<O::IfBlockElse>(&E::ifBlockElse),
        route<O::IfBlockEnd>(&E::ifBlockEnd),
        route<O::RepeatBlockEnd>(&E::repeatBlockEnd),
        route<O::WhileBlockEnd>(&E::whileBlockEnd),
        route<O::IfBlockBegin>(&E::ifBlockBegin),
        route<O::WhileBlockBegin>(&E::whileBlockBegin),
        route<O::PauseFor>(&E::pauseFor),
        route<O::RepeatBlockBegin>(&E::repeatBlockBegin),
        route<O::ProbeB>(&E::probeB),
        route<O::ProbeA>(&E::probeA),
        route<O::LinkClose>(&E::linkClose),
    };
    return routes;
}

}  // namespace vbrick
