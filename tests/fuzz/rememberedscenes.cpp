// The brick window's remembered scene files, read from a settings file a person may have edited:
// the input is the text of kiwa.conf. Whatever it holds, the files offered are existing files by
// their absolute paths, each once, at most RememberedScenes::kMost, and reading them again, or
// remembering one more, keeps to that.
#include "ui/RememberedScenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstdlib>

#include "FuzzInput.h"
#include "ui/Warning.h"

namespace {

using vbrick::RememberedScenes;

// The scene files the seed corpus names, in a folder of a fixed name so that it can.
const QString kScenes = QDir::tempPath() + QStringLiteral("/kiwa_fuzz_rememberedscenes");

QString settingsPath() {
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("kiwa/kiwa.conf"));
}

void checkOffered(const QStringList& files) {
    invariant(files.size() <= RememberedScenes::kMost, "no more files than the most");
    invariant(files.size() == QSet<QString>(files.begin(), files.end()).size(), "each file once");
    for (const QString& path : files) {
        const QFileInfo file(path);
        invariant(file.isAbsolute() && file.isFile(),
                  "an offered file exists: " + path.toStdString());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QDir().mkpath(kScenes + QStringLiteral("/ordner.json"));
    std::atexit([] { QDir(kScenes).removeRecursively(); });
    for (const char* name : {"szene-0.json", "szene-1.json", "szene-2.json", "szene-3.json",
                             "szene-4.json", "szene-5.json"}) {
        QFile file(QDir(kScenes).filePath(QString::fromLatin1(name)));
        invariant(file.open(QIODevice::WriteOnly), "a scene file is made");
    }
    QDir().mkpath(QFileInfo(settingsPath()).path());
    // A warning that the settings cannot be written would wait for an event loop; none runs.
    vbrick::Warning::redirect([](const QString&) {});
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile settings(settingsPath());
    invariant(settings.open(QIODevice::WriteOnly | QIODevice::Truncate), "settings written");
    settings.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    settings.close();

    const QStringList offered = RememberedScenes::files();
    checkOffered(offered);
    invariant(RememberedScenes::files() == offered, "reading again offers the same files");
    const QString added = QDir(kScenes).filePath(QStringLiteral("szene-5.json"));
    RememberedScenes::remember(added);
    const QStringList after = RememberedScenes::files();
    checkOffered(after);
    invariant(!after.isEmpty() && after.first() == added, "the file remembered comes first");
    return 0;
}
