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

// A recorded operation needs no method of its own: the engine records it or carries it out.
template <spirit::Op op, class... Wire, std::size_t... I>
OperationRoute recordedRoute(std::tuple<Wire...>*, std::index_sequence<I...>) {
    return [](BrickEngine& engine, [[maybe_unused]] const DispParams& params) {
        std::string motors;
        std::vector<std::int16_t> numbers;
        [[maybe_unused]] const auto take = [&](std::size_t i, auto* wire) {
            using Kind = std::remove_pointer_t<decltype(wire)>;
            if constexpr (std::is_same_v<Kind, QString>) {
                motors = Argument<std::string_view>::from(params.positional(i));
            } else {
                numbers.push_back(Argument<std::int16_t>::from(params.positional(i)));
            }
        };
        (take(I, static_cast<Wire*>(nullptr)), ...);
        return Variant(engine.act(op, motors, std::move(numbers)));
    };
}

template <spirit::Op op>
std::pair<const DispId, OperationRoute> recorded() {
    using Arguments = typename FunctionTraits<typename SpiritSignature<op>::Function>::Arguments;
    return {static_cast<DispId>(op),
            recordedRoute<op>(static_cast<Arguments*>(nullptr),
                              std::make_index_sequence<std::tuple_size_v<Arguments>>{})};
}

}  // namespace

const std::map<DispId, OperationRoute>& operationRoutes() {
    using E = BrickEngine;
    using O = spirit::Op;
    static const std::map<DispId, OperationRoute> routes = [] {
        std::map<DispId, OperationRoute> all{
            route<O::TaskEnd>(&E::taskEnd),
            route<O::TaskRun>(&E::taskRun),
            route<O::TaskHalt>(&E::taskHalt),
            route<O::LinkOpen>(&E::linkOpen),
            route<O::BatteryLevel>(&E::batteryLevel),
            route<O::ProbeC>(&E::probeC),
            route<O::EmergencyStop>(&E::emergencyStop),
            route<O::TaskBegin>(&E::taskBegin),
            route<O::ProgramSlot>(&E::programSlot),
            route<O::ProbeB>(&E::probeB),
            route<O::ProbeA>(&E::probeA),
            route<O::LinkClose>(&E::linkClose),
        };
#define KIWA_ROUTE_Recorded(name) all.insert(recorded<O::name>());
#define KIWA_ROUTE_Immediate(name)
#define KIWA_ROUTE(name, number, result, params, names, when, rules, listing) \
    KIWA_ROUTE_##when(name)
        KIWA_SPIRIT_OPERATIONS(KIWA_ROUTE)
#undef KIWA_ROUTE
#undef KIWA_ROUTE_Immediate
#undef KIWA_ROUTE_Recorded
        return all;
    }();
    return routes;
}

}  // namespace vbrick
