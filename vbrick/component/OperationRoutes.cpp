#include "component/OperationRoutes.h"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace vbrick {

namespace {

// How a call's argument becomes an engine parameter.
template <class T>
struct Argument;

template <>
struct Argument<std::string_view> {
    static std::string from(const Variant& value) { return value.toString().toStdString(); }
};

template <>
struct Argument<std::int16_t> {
    static std::int16_t from(const Variant& value) { return value.toInt16(); }
};

// An immediate operation enters the engine by BrickEngine::call; one that the engine does not
// carry out does not compile here.
template <spirit::Op op, class... Wire, std::size_t... I>
OperationRoute immediateRoute(std::tuple<Wire...>*, std::index_sequence<I...>) {
    using Interface = FunctionTraits<typename SpiritSignature<op>::Function>;
    static_assert((std::is_same_v<Wire, std::int16_t> && ...),
                  "an immediate operation takes numbers only");
    using Answer = decltype(std::declval<BrickEngine&>().call<op>(std::declval<Wire>()...));
    static_assert(wireTypeOf<typename Interface::Result>() == wireTypeOf<Answer>(),
                  "the engine answers another kind than the operation table lists");
    return [](BrickEngine& engine, [[maybe_unused]] const DispParams& params) {
        // Braced initialisation converts left to right, so the first bad argument is reported.
        std::tuple<Wire...> held{Argument<std::int16_t>::from(params.positional(I))...};
        return Variant(engine.call<op>(std::get<I>(held)...));
    };
}

template <spirit::Op op>
OperationRoute immediate() {
    using Arguments = typename FunctionTraits<typename SpiritSignature<op>::Function>::Arguments;
    return immediateRoute<op>(static_cast<Arguments*>(nullptr),
                              std::make_index_sequence<std::tuple_size_v<Arguments>>{});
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
OperationRoute recorded() {
    using Arguments = typename FunctionTraits<typename SpiritSignature<op>::Function>::Arguments;
    return recordedRoute<op>(static_cast<Arguments*>(nullptr),
                             std::make_index_sequence<std::tuple_size_v<Arguments>>{});
}

}  // namespace

const OperationRoute& operationRoute(const spirit::Operation& operation) {
    // In the order of spirit::operations(), so that the operation's index finds its route.
    static const std::vector<OperationRoute> routes{
#define KIWA_ROUTE(name, number, result, params, names, when, rules, listing) \
    KIWA_ROUTE_##when(name),
#define KIWA_ROUTE_Recorded(name) recorded<spirit::Op::name>()
#define KIWA_ROUTE_Immediate(name) immediate<spirit::Op::name>()
        KIWA_SPIRIT_OPERATIONS(KIWA_ROUTE)
#undef KIWA_ROUTE_Immediate
#undef KIWA_ROUTE_Recorded
#undef KIWA_ROUTE
    };
    return routes[spirit::operationIndex(operation)];
}

}  // namespace vbrick
