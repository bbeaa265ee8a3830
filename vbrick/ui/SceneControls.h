#pragma once

#include <QWidget>
#include <vector>

#include "world/BuiltInScenes.h"

class QComboBox;

namespace vbrick {

// The scene's controls: the choice of scene (the built-in ones, each naming the programs it is
// made for, the scene files opened in this session or remembered from the last, and a floor
// image of one's own), opening and saving scene files, what to do with the vehicle, its start
// and its path, and the switch that shows the tools for editing the scene.
class SceneControls : public QWidget {
    Q_OBJECT

public:
    explicit SceneControls(QWidget* parent = nullptr);

    // Shows the scene in the choice: a built-in one at its entry, any other as an extra entry.
    void showScene(const QString& name);
    // Shows a scene opened from or saved to a file at the file's entry, which stays in the
    // choice for the rest of the session.
    void showSceneFile(const QString& jsonPath);
    // Puts a scene file into the choice below those already there, without choosing it.
    void offerSceneFile(const QString& jsonPath);

Q_SIGNALS:
    void builtInChosen(vbrick::BuiltInScene scene);
    void sceneFileChosen(const QString& jsonPath);
    void floorRequested();
    void openRequested();
    void saveRequested();
    void resetRequested();
    void takeStartRequested();
    void clearPathRequested();
    // The tools for editing the scene are to be shown or hidden.
    void editToggled(bool shown);

private:
    void addButton(const QString& text, const QString& objectName, void (SceneControls::*signal)(),
                   const QString& toolTip = {});
    void chosen(int index);
    // The entry of the scene file, added if it is not in the choice yet.
    int fileEntry(const QString& jsonPath);

    QComboBox* scenes_ = nullptr;
};

}  // namespace vbrick
