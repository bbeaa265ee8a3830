/*
 * Looks for the audio plugin in the folder of the library or program that holds this code, checks
 * it, loads it and lets its factory open the output. Each step that fails ends the call with null.
 */
#include "ui/AudioModule.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <cstdio>

#include "ole/WritableByOthers.h"

namespace vbrick {

namespace {

// Its address lies in the library or program that holds this code.
const char kAnchor = 0;

QString ownFolder() {
    Dl_info info{};
    if (::dladdr(&kAnchor, &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace

std::unique_ptr<AudioOutput> openAudioOutput(int sampleRate, qsizetype bufferBytes) {
    const QString folder = ownFolder();
    const QString path = QDir(folder).filePath(QStringLiteral(KIWA_AUDIO_MODULE_FILE));
    // With an empty folder the path would be relative to the working directory, so the search ends
    // here.
    if (folder.isEmpty() || !QFileInfo::exists(path)) return nullptr;
    const QString kind = QStringLiteral("Tonausgabe");
    if (!trustedToLoad(folder, kind) || !trustedToLoad(path, kind)) return nullptr;
    QPluginLoader loader(path);
    auto* factory = qobject_cast<AudioOutputFactory*>(loader.instance());
    if (!factory) {
        std::fprintf(stderr, "Kiwa: Tonausgabe %s nicht geladen: %s.\n",
                     QDir::toNativeSeparators(path).toLocal8Bit().constData(),
                     loader.errorString().toLocal8Bit().constData());
        return nullptr;
    }
    // QPluginLoader's destructor does not unload the library, so the code of the returned output
    // stays in memory after loader is gone.
    return factory->open(sampleRate, bufferBytes);
}

}  // namespace vbrick
