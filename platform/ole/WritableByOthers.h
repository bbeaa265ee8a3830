#pragma once

#include <QFile>
#include <QString>

// Whether users other than the one running the program (and the system) can change the file or
// folder at the path, and so plant code in it. A group that is the user's own private group
// counts as the user. Returns the reason in words, or an empty text when only the user or the
// system can write it.
QString writableByOthers(const QString& path);

// Whether code at the path may be loaded: only the user or the system can change it. If not, says
// once on the terminal that the kind of thing found there is passed over and why, since there may
// be no window to say it in.
bool trustedToLoad(const QString& path, const QString& kind);
