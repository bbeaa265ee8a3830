#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace vbrick {

// The questions the brick window asks before it changes scenes; each answers nothing when the
// user cancels.

struct FloorChoice {
    QString imagePath;
    double pixelsPerCm = 0.0;
};

// A floor image and its scale in pixels per centimetre.
std::optional<FloorChoice> askFloorImage(QWidget* parent);
std::optional<QString> askSceneToOpen(QWidget* parent);
std::optional<QString> askSceneToSave(QWidget* parent, const QString& sceneName);

}  // namespace vbrick
