/*
 * Plays a recorded session into a fresh brick and compares the journal it writes with the recorded
 * one. seek makes the calls that are due through playCalls, which has advanceTo bring the
 * simulation to each call's time, then runs on to the wanted moment and compares. Going back means
 * start and the calls from the first one again.
 */
#include "component/SessionReplay.h"

#include <algorithm>
#include <limits>

#include "component/BrickDispatch.h"
#include "component/JournalKeeper.h"
#include "component/VirtualBrick.h"

namespace vbrick {

std::size_t playCalls(const JournalSession& session, std::size_t next, std::int64_t untilMs,
                      IDispatch& brick, const std::function<void(std::int64_t ms)>& advanceTo) {
    const auto& calls = session.calls;
    // The bound is inclusive and the index is handed on, so that no call is skipped or made twice:
    // with calls at 100 and 200 ms, next 0 and untilMs 100, one call is made and 1 comes back.
    for (; next < calls.size() && calls[next].ms <= untilMs; ++next) {
        advanceTo(calls[next].ms);
        try {
            brick.invoke(calls[next].call.member,
                         DispParams::fromPositional(calls[next].call.args));
        } catch (const std::exception&) {
            // Told in the journal's line of the call.
        }
    }
    return next;
}

// check_ takes session_, since the parameter is already moved from; this needs session_ declared
// before check_.
SessionReplay::SessionReplay(JournalSession session, Scene scene, std::uint32_t seed)
    : session_(std::move(session)), scene_(std::move(scene)), seed_(seed), check_(session_) {
    start();
}

SessionReplay::~SessionReplay() = default;

Simulation& SessionReplay::simulation() {
    return brick_->simulation();
}

std::int64_t SessionReplay::nowMs() const {
    return brick_->simulation().nowMs();
}

void SessionReplay::start() {
    // The dispatch refers to the brick's simulation: it goes first.
    dispatch_.reset();
    brick_ = std::make_unique<VirtualBrick>(scene_, seed_);
    dispatch_ = std::make_unique<BrickDispatch>(brick_->simulation());
    keepJournal([this](const QString& line) { check_.write(line); }, *brick_, *dispatch_);
    nextCall_ = 0;
    check_.restart();
}

void SessionReplay::seek(std::int64_t ms, const Sampling& sampling) {
    ms = std::max<std::int64_t>(0, ms);
    if (ms < nowMs()) {
        start();
        ++restarts_;
    }
    nextCall_ = playCalls(session_, nextCall_, ms, *dispatch_,
                          [&](std::int64_t callMs) { advanceTo(callMs, sampling, ms); });
    advanceTo(ms, sampling, ms);
    if (sampling.sample) sampling.sample();
    check_.compareUpTo(nowMs());
}

void SessionReplay::advanceTo(std::int64_t ms, const Sampling& sampling, std::int64_t targetMs) {
    Simulation& simulation = brick_->simulation();
    // For target 1000, span 300 and every 100 the first step goes to 700, then samples follow at
    // 800 and 900; seek itself takes the one at 1000.
    const std::int64_t sampledFrom = targetMs - sampling.spanMs;
    const int every = std::max(1, sampling.everyMs);
    while (simulation.nowMs() < ms) {
        const std::int64_t now = simulation.nowMs();
        std::int64_t until = ms;
        const bool sampleHere = sampling.sample && now >= sampledFrom;
        if (sampleHere) {
            until = std::min(until, now + every);
        } else if (sampling.sample) {
            until = std::min(until, sampledFrom);
        }
        // advance() counts in int; a long stretch goes in pieces.
        until = std::min<std::int64_t>(until, now + std::numeric_limits<int>::max());
        simulation.advance(static_cast<int>(until - now));
        if (sampleHere && simulation.nowMs() < targetMs) sampling.sample();
    }
}

}  // namespace vbrick
