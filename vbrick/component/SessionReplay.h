#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "component/JournalCheck.h"
#include "ole/Dispatch.h"
#include "sim/JournalRecord.h"
#include "world/Scene.h"

namespace vbrick {

class BrickDispatch;
class Simulation;
class VirtualBrick;

// Makes the session's calls from calls[next] on, up to brick time untilMs, each at its time:
// advanceTo brings the brick to a call's moment first. A call the brick refuses is passed over,
// as Kiwa goes on after it; the refusal stands in the brick's journal. Answers the index of the
// next call still to make.
std::size_t playCalls(const JournalSession& session, std::size_t next, std::int64_t untilMs,
                      IDispatch& brick, const std::function<void(std::int64_t ms)>& advanceTo);

// Something to do along the way to a moment of a replay, e.g. the chart's samples: sample runs
// every everyMs of brick time during the last spanMs before the moment, and at the moment itself.
struct ReplaySampling {
    std::int64_t spanMs = 0;
    int everyMs = 1;
    std::function<void()> sample;
};

// A session of a journal played again: a fresh brick in the scene with the seed receives the
// session's calls through a dispatch at their brick times, in order. The simulation is
// deterministic, so with the session's scene and seed it writes the journal's lines again; the
// first line it writes otherwise is kept as the departure.
//
// The replay moves only forward. An earlier moment is rebuilt by running again from the start
// in a fresh simulation, which is quick enough: ten minutes of brick time take well under a
// tenth of a second. Whoever binds to simulation() looks at restarts() after each seek.
class SessionReplay {
public:
    SessionReplay(JournalSession session, Scene scene, std::uint32_t seed);
    ~SessionReplay();
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;

    const JournalSession& session() const { return session_; }
    Simulation& simulation();
    std::int64_t nowMs() const;
    std::int64_t endMs() const { return session_.endMs(); }
    // How many fresh simulations replaced the first one.
    int restarts() const { return restarts_; }

    using Sampling = ReplaySampling;
    // Brings the brick to brick time ms, every call of the session up to ms made; from the start
    // again when ms lies before now. A moment past the session's end runs the brick on by itself.
    void seek(std::int64_t ms, const Sampling& sampling = {});

    // The first departure from the journal found so far.
    const std::optional<Departure>& departure() const { return check_.departure(); }
    // The lines the replay wrote since its last start, as the journal keeps them.
    const std::vector<JournalLine>& written() const { return check_.written(); }

private:
    void start();
    void advanceTo(std::int64_t ms, const Sampling& sampling, std::int64_t targetMs);

    JournalSession session_;
    Scene scene_;
    std::uint32_t seed_;
    JournalCheck check_;
    std::unique_ptr<VirtualBrick> brick_;
    std::unique_ptr<BrickDispatch> dispatch_;
    std::size_t nextCall_ = 0;
    int restarts_ = 0;
};

}  // namespace vbrick
