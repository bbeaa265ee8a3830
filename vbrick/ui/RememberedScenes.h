#pragma once

#include <QString>
#include <QStringList>

namespace vbrick {

// The scene files last opened or saved in the brick window, kept in the user's settings
// (~/.config/kiwa/kiwa.conf) so that the window offers them again at the next start.
class RememberedScenes {
public:
    // No more than a class uses in a term, so that the choice of scene stays short.
    static constexpr int kMost = 5;

    // Puts the file first, by its absolute path, and drops the oldest beyond kMost. Warns once a
    // session when the settings cannot be written.
    static void remember(const QString& jsonPath);
    // The remembered files that are still there, newest first; the others are forgotten.
    static QStringList files();
};

}  // namespace vbrick
