/*
 * Asks the user for files and for a floor's real width, and returns nothing when a dialog is
 * cancelled. The file dialogs share one folder, which each confirmed path updates. For a floor the
 * image comes first, because its pixel size limits the widths that may be entered, and the width
 * then becomes a scale in pixels per cm. Saving may ask again until the name is free, replaced
 * with consent or given up.
 */
#include "ui/SceneDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "ui/Warning.h"
#include "world/SceneFile.h"

namespace vbrick {

namespace {

const QString kSceneFilter = QStringLiteral("Szenen (*.json)");
// A photo of a sheet is the usual floor of one's own: an A3 sheet lying across, the smallest
// sheet that makes a floor.
constexpr double kSheetWidthCm = 42.0;

// Each dialog opens where the last one left off.
QString& lastFolder() {
    // Set to the documents folder at the first call and kept until the program ends; the reference
    // lets remembered() change it.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

// An empty path is how Qt's file dialogs report cancelling; the folder then stays as it was.
std::optional<QString> remembered(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

bool replaceConfirmed(QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Szene speichern"),
                    QStringLiteral("Die Datei „%1“ gibt es schon.\nSoll sie ersetzt werden?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter alone must not replace a file.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ersetzen"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nicht ersetzen"));
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

std::optional<FloorChoice> askFloorImage(QWidget* parent) {
    // The folder is kept even if the width is cancelled afterwards.
    const std::optional<QString> path = remembered(
        QFileDialog::getOpenFileName(parent, QStringLiteral("Boden laden"), lastFolder(),
                                     QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.gif)")));
    if (!path) return std::nullopt;
    try {
        const std::optional<double> scale = askFloorWidth(parent, *path);
        if (!scale) return std::nullopt;
        return FloorChoice{*path, *scale};
    } catch (const SceneError& error) {
        Warning::show(parent, error.message());
        return std::nullopt;
    }
}

std::optional<double> askFloorWidth(QWidget* parent, const QString& imagePath) {
    const QSize pixels = floorImageSize(imagePath);
    const FloorWidths widths = allowedFloorWidths(pixels);
    // The dialog shows one decimal; its limits are rounded inwards to it.
    const double least = std::ceil(widths.minCm * 10.0) / 10.0;
    // For example, 20.13 to 187.68 cm becomes 20.2 to 187.6, so no width that can be entered lies
    // outside the real limits.
    const double most = std::floor(widths.maxCm * 10.0) / 10.0;
    // Also true when the range is too narrow to hold a full tenth: 30.12 to 30.18 gives 30.2 and
    // 30.1. Past this point least <= most holds, which std::clamp below requires.
    if (least > most) {
        throw SceneError(QStringLiteral("Das Bild „%1“ ist zu schmal oder zu hoch für einen Boden: "
                                        "Mit keiner Breite liegen beide Seiten zwischen %2 und %3 "
                                        "cm.")
                             .arg(QFileInfo(imagePath).fileName())
                             .arg(floorlimits::kMinCm)
                             .arg(floorlimits::kMaxCm));
    }
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("floorWidthDialog"));
    dialog.setWindowTitle(QStringLiteral("Breite des Bodens"));
    dialog.setLabelText(
        QStringLiteral("Wie breit ist die Fläche auf dem Bild in Wirklichkeit?\n"
                       "Breite in cm (%1 bis %2; ein A3-Blatt quer ist %3 cm breit):")
            .arg(QLocale().toString(least, 'f', 1), QLocale().toString(most, 'f', 1),
                 QLocale().toString(kSheetWidthCm)));
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setDoubleDecimals(1);
    dialog.setDoubleRange(least, most);
    dialog.setDoubleValue(std::clamp(kSheetWidthCm, least, most));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Pixels per cm: an image 4200 pixels wide at 42.0 cm gives 100.
    return pixels.width() / dialog.doubleValue();
}

std::optional<QString> askSceneToOpen(QWidget* parent) {
    return remembered(QFileDialog::getOpenFileName(parent, QStringLiteral("Szene öffnen"),
                                                   lastFolder(), kSceneFilter));
}

// Any ending counts, so "plan.v2" is saved as typed, while "plan" becomes "plan.json".
std::optional<QString> askSceneToSave(QWidget* parent, const QString& sceneName) {
    QString path = QDir(lastFolder()).filePath(sceneName + ".json");
    for (;;) {
        path = QFileDialog::getSaveFileName(parent, QStringLiteral("Szene speichern"), path,
                                            kSceneFilter);
        if (path.isEmpty()) return std::nullopt;
        // The dialog asked before replacing the name as typed, not the one the ending makes.
        if (!QFileInfo(path).suffix().isEmpty()) return remembered(path);
        path += QStringLiteral(".json");
        // If replacing is refused, the loop opens the dialog again with the completed name as its
        // proposal.
        if (!QFileInfo::exists(path) || replaceConfirmed(parent, path)) return remembered(path);
    }
}

}  // namespace vbrick
