#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;

namespace vbrick {

// The brick's own controls: how fast brick time runs, a single step of the program, the on/off
// switch and fresh batteries. Key P pauses and goes on at the speed before; key S steps. Both
// are letters: the arrows drive the vehicle in Kiwa.
class BrickControls : public QWidget {
    Q_OBJECT

public:
    explicit BrickControls(QWidget* parent = nullptr);

    // In quarters of the wall clock's pace, one of BrickClock::kSpeeds; 0 while paused.
    int speed() const;
    // Checks the button of a speed set elsewhere, without a speedChanged.
    void showSpeed(int quarters);
    void showSwitchedOn(bool on);

Q_SIGNALS:
    void speedChanged(int quarters);
    // Asked after the pause is chosen, so that brick time stands still around the step.
    void stepRequested();
    void switchToggled(bool on);
    void batteriesReplaced();

private:
    void choose(int quarters);
    void togglePause();
    void step();

    QButtonGroup* speeds_ = nullptr;
    QCheckBox* switch_ = nullptr;
    // Where the pause key goes on.
    int lastRunning_;
};

}  // namespace vbrick
