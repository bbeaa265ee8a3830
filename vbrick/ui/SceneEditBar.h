#pragma once

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vbrick {

class SceneEditor;
class SceneView;

// The tools for preparing a scene, shown under "Bearbeiten": undo and redo, the scene's name,
// drawing walls, and the shape and size in cm of the selected obstacle and of the next one added.
// Its rows wrap in a narrow window; a line below them tells why an edit was refused.
class SceneEditBar : public QWidget {
    Q_OBJECT

public:
    SceneEditBar(SceneEditor& editor, SceneView& view, QWidget* parent = nullptr);

    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo anywhere in the window, the bar shown or not.
    void addShortcutsTo(QWidget& window);
    void showRefusal(const QString& why);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* createHistoryRow();
    QWidget* createObstacleRow();
    void applyForm();
    void showForm();
    void showScene();
    void rename();
    void showName();
    // Runs an edit; a refused one is told in the line below the tools.
    template <typename Edit>
    void attempt(Edit edit);

    SceneEditor& editor_;
    SceneView& view_;
    QPushButton* undo_ = nullptr;
    QPushButton* redo_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* drawWalls_ = nullptr;
    QComboBox* shape_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QDoubleSpinBox* width_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QLabel* refusal_ = nullptr;
};

}  // namespace vbrick
