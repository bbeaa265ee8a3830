#pragma once

#include <QString>

namespace spirit {

// The operating system's own words for an error number (errno), in the user's language as far as
// the system has them: "Auf dem Gerät ist kein Speicherplatz mehr verfügbar" rather than a
// library's "Unbekannter Fehler". Take the number right after the failing call, before anything
// else can change errno.
QString systemErrorText(int errorNumber);

}  // namespace spirit
