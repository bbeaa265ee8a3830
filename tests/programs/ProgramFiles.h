#pragma once

#include <QString>
#include <vector>

#include "CallScript.h"

// The body of one of Kiwa's ready-made programs, from vbrick/world/programs/<name>.calls.
inline std::vector<spirit::ScriptedCall> programCalls(const QString& name) {
    return spirit::loadCalls(QStringLiteral(KIWA_PROGRAMS_DIR "/") + name +
                             QStringLiteral(".calls"));
}
