#include "ole/QtPluginFolders.h"

#include <QCoreApplication>
#include <QFileInfo>

void keepQtPluginsToInstalledFolders() {
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (programFolder.isEmpty()) return;
    // Qt adds the program's folder to its plugin folders when the application object is made,
    // and then takes away the folders that were set aside before. The program's folder can only
    // be set aside if it is one of them by then: it is brought in through QT_PLUGIN_PATH, which
    // Qt reads at the first question, and the user's own setting is put back at once.
    const bool userSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray userFolders = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH",
            QFile::encodeName(programFolder) + (userSet ? ':' + userFolders : QByteArray()));
    QStringList folders = QCoreApplication::libraryPaths();
    if (userSet) {
        qputenv("QT_PLUGIN_PATH", userFolders);
    } else {
        qunsetenv("QT_PLUGIN_PATH");
    }
    folders.removeAll(programFolder);
    QCoreApplication::setLibraryPaths(folders);
}
