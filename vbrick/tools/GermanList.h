#pragma once

#include <QString>
#include <QStringList>

namespace vbrick {

// Items as a German sentence lists them: "arena, sheet, track, line oder bars"; the last one
// joined by conjunction ("und", "oder").
QString germanList(const QStringList& items, const QString& conjunction);

}  // namespace vbrick
