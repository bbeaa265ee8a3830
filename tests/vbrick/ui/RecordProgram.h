#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <stdexcept>

#include "CallScript.h"
#include "engine/BrickEngine.h"
#include "world/ProgramScenes.h"

// The calls of one of Kiwa's ready-made programs as its file has them, to record it as it is or
// changed.
inline QString programText(const QString& file) {
    QFile calls(QStringLiteral(KIWA_PROGRAMS_DIR "/") + file + QStringLiteral(".calls"));
    if (!calls.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing program file " + calls.fileName().toStdString());
    }
    return QString::fromUtf8(calls.readAll());
}

// Makes the calls, one line each; outside a definition they act at once.
inline void actCalls(vbrick::BrickEngine& engine, const QString& calls) {
    for (const spirit::ScriptedCall& call : spirit::parseCalls(calls)) {
        vbrick::StepCall step = vbrick::stepCall(call);
        engine.act(step.op, step.motors, std::move(step.args));
    }
}

// Records calls into a slot's task as Kiwa does.
inline void recordCalls(vbrick::BrickEngine& engine, std::int16_t slot, const QString& calls,
                        std::int16_t task = 0) {
    engine.programSlot(slot);
    engine.taskBegin(task);
    actCalls(engine, calls);
    engine.taskEnd();
}
