#pragma once

#include <QWidget>
#include <vector>

#include "world/BuiltInScenes.h"

class QComboBox;

namespace vbrick {

// The scene's controls: the choice of scene (the built-in ones and a floor image of one's own),
// opening and saving scene files, and what to do with the vehicle, its path and obstacles.
class SceneControls : public QWidget {
    Q_OBJECT

public:
    explicit SceneControls(QWidget* parent = nullptr);

    // Shows the scene in the choice: a built-in one at its entry, any other as an extra entry.
    void showScene(const QString& name);

Q_SIGNALS:
    void builtInChosen(vbrick::BuiltInScene scene);
    void floorRequested();
    void openRequested();
    void saveRequested();
    void resetRequested();
    void clearPathRequested();
    void addObstacleRequested();

private:
    void addButton(const QString& text, const QString& objectName, void (SceneControls::*signal)());
    void chosen(int index);

    QComboBox* scenes_ = nullptr;
    std::vector<QString> builtInNames_;
};

}  // namespace vbrick
