#pragma once

#include <QStringList>
#include <QtTest>

#include "CallScript.h"
#include "ole/Dispatch.h"
#include "world/Scene.h"

// A plain white floor, 25 x 25 cm, the vehicle in its middle facing +x: quick to build, for tests
// that need a brick but no particular scene.
inline vbrick::Scene plainScene() {
    vbrick::Scene scene;
    scene.name = QStringLiteral("weiß");
    scene.pixelsPerCm = 2.0;
    scene.floor = QImage(50, 50, QImage::Format_RGB32);
    scene.floor.fill(Qt::white);
    scene.start = {12.5, 12.5, 0.0};
    return scene;
}

// Calls on a brick written as the runner's call lines, e.g. MotorsPower "02", 2, 5.
inline Variant callLine(IDispatch& brick, const QString& line) {
    const spirit::ScriptedCall call = spirit::parseCall(line);
    return brick.invoke(call.member, DispParams::fromPositional(call.args));
}

inline void callLines(IDispatch& brick, const QStringList& lines) {
    for (const QString& line : lines) callLine(brick, line);
}

// An answer as a test shows it: its wire kind and value, e.g. "VT_BOOL true".
inline QString shown(const Variant& answer) {
    return varTypeName(answer.type()) + QLatin1Char(' ') + answer.describe();
}
