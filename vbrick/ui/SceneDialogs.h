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

// A floor image and how wide it is on the floor; a file that cannot be a floor is refused with
// a warning.
std::optional<FloorChoice> askFloorImage(QWidget* parent);
// How wide the floor shown by the image is, in cm, within what the scene limits allow for its
// size; answers the image's scale in pixels per cm. Throws SceneError for a file that cannot
// be a floor.
std::optional<double> askFloorWidth(QWidget* parent, const QString& imagePath);
std::optional<QString> askSceneToOpen(QWidget* parent);
// A name without an ending gets ".json"; a file of that name is replaced only when the user says
// so, as the dialog asks for a name typed in full.
std::optional<QString> askSceneToSave(QWidget* parent, const QString& sceneName);

}  // namespace vbrick
