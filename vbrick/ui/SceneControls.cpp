#include "ui/SceneControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/FlowLayout.h"

namespace vbrick {

namespace {

// Entries after the built-in scenes are told apart by these instead of an index.
constexpr int kLoadFloorEntry = -1;
constexpr int kOtherSceneEntry = -2;

// The built-in scenes' names as their files give them, known here so that the window opens
// without reading all five scenes first.
QString builtInName(BuiltInScene scene) {
    switch (scene) {
        case BuiltInScene::Arena:
            return QStringLiteral("Arena mit Hindernissen");
        case BuiltInScene::WhiteSheet:
            return QStringLiteral("Weißes Blatt");
        case BuiltInScene::DarkTrack:
            return QStringLiteral("Dunkle Rundstrecke");
        case BuiltInScene::TwoSensorLine:
            return QStringLiteral("Linie für zwei Sensoren");
        case BuiltInScene::GreenBars:
            return QStringLiteral("Grüne Balken");
    }
    Q_UNREACHABLE();
}

}  // namespace

SceneControls::SceneControls(QWidget* parent) : QWidget(parent) {
    auto* layout = new FlowLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Szene:")));
    scenes_ = new QComboBox;
    scenes_->setObjectName(QStringLiteral("sceneChoice"));
    for (std::size_t i = 0; i < kBuiltInScenes.size(); ++i) {
        builtInNames_.push_back(builtInName(kBuiltInScenes[i]));
        scenes_->addItem(builtInNames_.back(), static_cast<int>(i));
    }
    scenes_->addItem(QStringLiteral("Boden laden…"), kLoadFloorEntry);
    connect(scenes_, &QComboBox::activated, this, &SceneControls::chosen);
    layout->addWidget(scenes_);
    addButton(QStringLiteral("Szene öffnen…"), QStringLiteral("openScene"),
              &SceneControls::openRequested);
    addButton(QStringLiteral("Szene speichern…"), QStringLiteral("saveScene"),
              &SceneControls::saveRequested);
    addButton(QStringLiteral("Zurücksetzen"), QStringLiteral("resetVehicle"),
              &SceneControls::resetRequested);
    addButton(QStringLiteral("Spur löschen"), QStringLiteral("clearPath"),
              &SceneControls::clearPathRequested);
    addButton(QStringLiteral("Hindernis hinzufügen"), QStringLiteral("addObstacle"),
              &SceneControls::addObstacleRequested);
}

void SceneControls::addButton(const QString& text, const QString& objectName,
                              void (SceneControls::*signal)()) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, signal);
    layout()->addWidget(button);
}

void SceneControls::showScene(const QString& name) {
    const QSignalBlocker blocker(scenes_);
    const int other = scenes_->findData(kOtherSceneEntry);
    if (other >= 0) scenes_->removeItem(other);
    for (std::size_t i = 0; i < builtInNames_.size(); ++i) {
        if (builtInNames_[i] == name) {
            scenes_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
    const int entry = static_cast<int>(builtInNames_.size());
    scenes_->insertItem(entry, name, kOtherSceneEntry);
    scenes_->setCurrentIndex(entry);
}

void SceneControls::chosen(int index) {
    const int entry = scenes_->itemData(index).toInt();
    if (entry == kLoadFloorEntry) {
        emit floorRequested();
    } else if (entry >= 0) {
        emit builtInChosen(kBuiltInScenes[static_cast<std::size_t>(entry)]);
    }
}

}  // namespace vbrick
