/*
 * Offers the scenes in one combo box and turns choices and button clicks into signals; loading,
 * saving and resetting are left to whoever is connected. An entry's user data tells its kind, and
 * file entries carry their path in a second role. The rows keep an order the code relies on:
 * built-in scenes, at most one extra scene, files, then the floor entry last. The show methods
 * change the choice without emitting a request.
 */
#include "ui/SceneControls.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/FlowLayout.h"
#include "world/ProgramScenes.h"

namespace vbrick {

namespace {

// What an entry of the choice stands for: a built-in scene by its index, or one of these.
constexpr int kLoadFloorEntry = -1;
// These marks are negative so that they cannot meet a built-in scene's index, which starts at 0.
// This one has no branch in chosen(): picking the scene already shown requests nothing.
constexpr int kOtherSceneEntry = -2;
constexpr int kFileEntry = -3;
constexpr int kPathRole = Qt::UserRole + 1;

// An empty text, for a scene without programs, leaves the entry without a tooltip.
QString madeFor(BuiltInScene scene) {
    QStringList quoted;
    for (const QString& label : programsMadeFor(scene)) quoted << QStringLiteral("„%1“").arg(label);
    if (quoted.isEmpty()) return {};
    return QStringLiteral("Für die Programme %1").arg(quoted.join(QStringLiteral(", ")));
}

}  // namespace

SceneControls::SceneControls(QWidget* parent) : QWidget(parent) {
    auto* layout = new FlowLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Szene:")));
    scenes_ = new QComboBox;
    scenes_->setObjectName(QStringLiteral("sceneChoice"));
    // Built-in scenes are added first, so that row and index agree; showScene() uses the index as
    // the row.
    for (std::size_t i = 0; i < kBuiltInScenes.size(); ++i) {
        scenes_->addItem(builtInSceneName(kBuiltInScenes[i]), static_cast<int>(i));
        scenes_->setItemData(static_cast<int>(i), madeFor(kBuiltInScenes[i]), Qt::ToolTipRole);
    }
    scenes_->addItem(QStringLiteral("Boden laden…"), kLoadFloorEntry);
    scenes_->setItemData(scenes_->count() - 1,
                         QStringLiteral("Ein Bild als Boden, etwa das Foto eines Blatts"),
                         Qt::ToolTipRole);
    connect(scenes_, &QComboBox::activated, this, &SceneControls::chosen);
    layout->addWidget(scenes_);
    addButton(QStringLiteral("Szene öffnen…"), QStringLiteral("openScene"),
              &SceneControls::openRequested);
    addButton(QStringLiteral("Szene speichern…"), QStringLiteral("saveScene"),
              &SceneControls::saveRequested);
    addButton(QStringLiteral("Zurücksetzen"), QStringLiteral("resetVehicle"),
              &SceneControls::resetRequested,
              QStringLiteral("Wände und Hindernisse wie beim Laden oder letzten Speichern der "
                             "Szene, das Fahrzeug an den Start und die Spur gelöscht"));
    addButton(QStringLiteral("Als Start übernehmen"), QStringLiteral("takeStart"),
              &SceneControls::takeStartRequested,
              QStringLiteral("Wo das Fahrzeug jetzt steht und wohin es schaut, wird der Start der "
                             "Szene: „Zurücksetzen“ stellt es dorthin, „Szene speichern…“ "
                             "speichert ihn mit."));
    addButton(QStringLiteral("Spur löschen"), QStringLiteral("clearPath"),
              &SceneControls::clearPathRequested);
    auto* edit = new QPushButton(QStringLiteral("Bearbeiten"));
    edit->setObjectName(QStringLiteral("editScene"));
    edit->setToolTip(
        QStringLiteral("Werkzeuge zum Bearbeiten der Szene zeigen: Wände, Hindernisse, "
                       "Name, Rückgängig"));
    edit->setCheckable(true);
    // Reached by Tab but not focused by a click, so a click does not take the keyboard from the
    // part that has it.
    edit->setFocusPolicy(Qt::TabFocus);
    connect(edit, &QPushButton::toggled, this, &SceneControls::editToggled);
    layout->addWidget(edit);
}

void SceneControls::addButton(const QString& text, const QString& objectName,
                              void (SceneControls::*signal)(), const QString& toolTip) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(toolTip);
    connect(button, &QPushButton::clicked, this, signal);
    layout()->addWidget(button);
}

// The extra entry of the scene shown before is removed first, so at most one exists. A scene
// counts as built-in by its name alone.
void SceneControls::showScene(const QString& name) {
    const QSignalBlocker blocker(scenes_);
    const int other = scenes_->findData(kOtherSceneEntry);
    if (other >= 0) scenes_->removeItem(other);
    for (std::size_t i = 0; i < kBuiltInScenes.size(); ++i) {
        if (builtInSceneName(kBuiltInScenes[i]) == name) {
            scenes_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
    const int entry = static_cast<int>(kBuiltInScenes.size());
    // The row after the last built-in scene pushes the file entries down by one. That is harmless,
    // since they are looked up by path and not by a kept row.
    scenes_->insertItem(entry, name, kOtherSceneEntry);
    scenes_->setCurrentIndex(entry);
}

// The extra entry must go before fileEntry() returns a row: were the file at row 6 and the extra
// at row 4, removing it afterwards would leave the file at 5 and select its neighbour.
void SceneControls::showSceneFile(const QString& jsonPath) {
    const QSignalBlocker blocker(scenes_);
    const int other = scenes_->findData(kOtherSceneEntry);
    if (other >= 0) scenes_->removeItem(other);
    scenes_->setCurrentIndex(fileEntry(jsonPath));
}

void SceneControls::offerSceneFile(const QString& jsonPath) {
    const QSignalBlocker blocker(scenes_);
    fileEntry(jsonPath);
}

// Compares absolute paths, so a relative and an absolute spelling of one file share an entry.
int SceneControls::fileEntry(const QString& jsonPath) {
    const QString path = QFileInfo(jsonPath).absoluteFilePath();
    int entry = scenes_->findData(path, kPathRole);
    if (entry < 0) {
        // Below the built-in scenes, above "Boden laden…".
        entry = scenes_->findData(kLoadFloorEntry);
        // Inserting at the floor entry's row moves that entry down and leaves the file at this
        // row, below files added earlier.
        scenes_->insertItem(entry, QFileInfo(path).fileName(), kFileEntry);
        scenes_->setItemData(entry, path, kPathRole);
        scenes_->setItemData(entry, QDir::toNativeSeparators(path), Qt::ToolTipRole);
    }
    return entry;
}

// Decides by the entry's data and not its row, since rows shift as files are added.
void SceneControls::chosen(int index) {
    const int entry = scenes_->itemData(index).toInt();
    if (entry == kLoadFloorEntry) {
        Q_EMIT floorRequested();
    } else if (entry == kFileEntry) {
        Q_EMIT sceneFileChosen(scenes_->itemData(index, kPathRole).toString());
    } else if (entry >= 0) {
        Q_EMIT builtInChosen(kBuiltInScenes[static_cast<std::size_t>(entry)]);
    }
}

}  // namespace vbrick
