#include "ui/SceneDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QStandardPaths>

#include "world/SceneFile.h"

namespace vbrick {

namespace {

const QString kSceneFilter = QStringLiteral("Szenen (*.json)");

// Each dialog opens where the last one left off.
QString& lastFolder() {
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

std::optional<QString> remembered(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

}  // namespace

std::optional<FloorChoice> askFloorImage(QWidget* parent) {
    const std::optional<QString> path = remembered(
        QFileDialog::getOpenFileName(parent, QStringLiteral("Boden laden"), lastFolder(),
                                     QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.gif)")));
    if (!path) return std::nullopt;
    using namespace floorlimits;
    bool ok = false;
    const double scale = QInputDialog::getDouble(
        parent, QStringLiteral("Maßstab des Bodens"),
        QStringLiteral("Wie viele Pixel des Bildes sind ein Zentimeter auf dem Boden?"), 4.0,
        kMinPixelsPerCm, kMaxPixelsPerCm, 1, &ok);
    if (!ok) return std::nullopt;
    return FloorChoice{*path, scale};
}

std::optional<QString> askSceneToOpen(QWidget* parent) {
    return remembered(QFileDialog::getOpenFileName(parent, QStringLiteral("Szene öffnen"),
                                                   lastFolder(), kSceneFilter));
}

std::optional<QString> askSceneToSave(QWidget* parent, const QString& sceneName) {
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Szene speichern"),
                                                QDir(lastFolder()).filePath(sceneName + ".json"),
                                                kSceneFilter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".json");
    return remembered(path);
}

}  // namespace vbrick
