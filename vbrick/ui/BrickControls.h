#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;

namespace vbrick {

// The brick's own controls: how fast brick time runs, the on/off switch and fresh batteries.
class BrickControls : public QWidget {
    Q_OBJECT

public:
    explicit BrickControls(QWidget* parent = nullptr);

    // Brick seconds per second of the clock on the wall; 0 while paused.
    int speed() const;
    // Checks the button of a speed set elsewhere, without a speedChanged.
    void showSpeed(int factor);
    void showSwitchedOn(bool on);

Q_SIGNALS:
    void speedChanged(int factor);
    void switchToggled(bool on);
    void batteriesReplaced();

private:
    QButtonGroup* speeds_ = nullptr;
    QCheckBox* switch_ = nullptr;
};

}  // namespace vbrick
