#pragma once

#include <QWidget>
#include <vector>

#include "world/BuiltInScenes.h"

class QComboBox;

namespace vbrick {

// The scene's controls: the choice of scene (the built-in ones, each naming the programs it is
// made for, the scene files opened in this session, and a floor image of one's own), opening
// and saving scene files, and what to do with the vehicle, its start, its path and obstacles.
class SceneControls : public QWidget {
    Q_OBJECT

public:
    explicit SceneControls(QWidget* parent = nullptr);

    // Shows the scene in the choice: a built-in one at its entry, any other as an extra entry.
    void showScene(const QString& name);
    // Shows a scene opened from or saved to a file at the file's entry, which stays in the
    // choice for the rest of the session.
    void showSceneFile(const QString& jsonPath);

Q_SIGNALS:
    void builtInChosen(vbrick::BuiltInScene scene);
    void sceneFileChosen(const QString& jsonPath);
    void floorRequested();
    void openRequested();
    void saveRequested();
    void resetRequested();
    void takeStartRequested();
    void clearPathRequested();
    void addObstacleRequested();

private:
    void addButton(const QString& text, const QString& objectName, void (SceneControls::*signal)(),
                   const QString& toolTip = {});
    void chosen(int index);

    QComboBox* scenes_ = nullptr;
};

}  // namespace vbrick
