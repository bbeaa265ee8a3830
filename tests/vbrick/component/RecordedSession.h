#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

#include "CallScript.h"
#include "ProgramFiles.h"
#include "component/BrickDispatch.h"
#include "component/JournalKeeper.h"
#include "component/VirtualBrick.h"
#include "world/BuiltInScenes.h"

// A session with the brick as Kiwa has one, written into a journal as the brick writes it: at
// each moment of brick time a few calls, made through the dispatch. A refused call stays in the
// journal with its error, as in Kiwa's own.
struct SessionMoment {
    std::int64_t atMs = 0;
    QStringList calls;  // call lines, e.g. MotorsPower("02", 2, 1)
};

inline QString recordSession(const vbrick::Scene& scene, std::uint32_t seed,
                             const std::vector<SessionMoment>& moments, std::int64_t endMs) {
    QStringList journal;
    vbrick::VirtualBrick brick(scene, seed);
    vbrick::BrickDispatch dispatch(brick.simulation());
    vbrick::keepJournal([&journal](const QString& line) { journal << line; }, brick, dispatch);
    vbrick::Simulation& simulation = brick.simulation();
    for (const SessionMoment& moment : moments) {
        simulation.advance(static_cast<int>(moment.atMs - simulation.nowMs()));
        for (const QString& line : moment.calls) {
            const spirit::ScriptedCall call = spirit::parseCall(line);
            try {
                dispatch.invoke(call.member, DispParams::fromPositional(call.args));
            } catch (const std::exception&) {
                // Written to the journal with its error.
            }
        }
    }
    simulation.advance(static_cast<int>(endMs - simulation.nowMs()));
    return journal.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Kiwa's download of a program into slot 0: the frame around the program's calls.
inline QStringList downloadOf(const std::vector<spirit::ScriptedCall>& body) {
    QStringList calls{QStringLiteral("LinkOpen"), QStringLiteral("ProgramSlot 0"),
                      QStringLiteral("TaskBegin 0")};
    for (const spirit::ScriptedCall& call : body) calls << spirit::callText(call.name, call.args);
    calls << QStringLiteral("TaskEnd");
    return calls;
}

// A pupil's session in the arena: power 1 for the wheels, then "2 x VOR" downloaded and started,
// stopped, a power the brick refuses, and started again; nine seconds of brick time.
inline QString pupilSession(std::uint32_t seed) {
    return recordSession(
        vbrick::loadBuiltInScene(vbrick::BuiltInScene::Arena), seed,
        {{100, {QStringLiteral("MotorsPower \"02\", 2, 1")}},
         {400, downloadOf(programCalls(QStringLiteral("twice_forward")))},
         {650, {QStringLiteral("TaskRun 0")}},
         {2300, {QStringLiteral("TaskHalt 0"), QStringLiteral("MotorsOff \"012\"")}},
         {2301, {QStringLiteral("MotorsPower \"02\", 2, 9")}},
         {3000, {QStringLiteral("TaskRun 0")}}},
        9000);
}
