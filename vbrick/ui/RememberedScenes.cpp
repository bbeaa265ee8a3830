/*
 * Keeps a short list of scene paths in the user's settings, newest first. Both entry points read
 * the stored value through the same filter, change the list in memory and write it back whole, so
 * an entry that no longer passes is gone after the next write.
 */
#include "ui/RememberedScenes.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <utility>

#include "ui/Warning.h"

namespace vbrick {

namespace {

const QString kKey = QStringLiteral("brickWindow/sceneFiles");

QSettings settings() {
    return QSettings(QStringLiteral("kiwa"), QStringLiteral("kiwa"));
}

// Settings a person edited may hold anything under the key: only paths of existing files count,
// each once, at most kMost of them.
QStringList existingFiles(const QVariant& stored) {
    QStringList files;
    for (const QString& path : stored.toStringList()) {
        const QFileInfo file(path);
        if (files.size() == RememberedScenes::kMost) break;
        if (file.isAbsolute() && file.isFile() && !files.contains(path)) files << path;
    }
    return files;
}

void store(QSettings& settings, const QStringList& files) {
    settings.setValue(kKey, files);
    settings.sync();
    static bool warned = false;
    // The flag is exchanged only after a failed write, so successful ones before it leave the
    // warning unspent.
    if (settings.status() == QSettings::NoError || std::exchange(warned, true)) return;
    Warning::showLater(QStringLiteral("Die zuletzt benutzten Szenen lassen sich nicht in „%1“ "
                                      "merken.")
                           .arg(settings.fileName()));
}

}  // namespace

void RememberedScenes::remember(const QString& jsonPath) {
    QSettings stored = settings();
    QStringList files = existingFiles(stored.value(kKey));
    const QString path = QFileInfo(jsonPath).absoluteFilePath();
    // Taking the path out before putting it in front keeps it from appearing twice: A, B, C
    // becomes C, A, B when C is remembered.
    files.removeAll(path);
    files.prepend(path);
    store(stored, files.mid(0, kMost));
}

QStringList RememberedScenes::files() {
    QSettings stored = settings();
    const QStringList files = existingFiles(stored.value(kKey));
    // Written only when the filter dropped something.
    if (files != stored.value(kKey).toStringList()) store(stored, files);
    return files;
}

}  // namespace vbrick
