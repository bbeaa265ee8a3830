#pragma once

#include <QWidget>
#include <array>

#include "engine/Brick.h"
#include "ui/LoadedProgram.h"

class QGridLayout;
class QLCDNumber;
class QLabel;

namespace vbrick {

class BatteryGauge;
class BrickEngine;
class ProgramNames;

// The brick as a pupil would look at it: its display, each motor and sensor, the selected
// program slot, the program stored there and whether it runs, the batteries and the sound that
// plays.
class StatePanel : public QWidget {
    Q_OBJECT

public:
    explicit StatePanel(const BrickEngine& engine, QWidget* parent = nullptr);

    // Shows the engine's state now.
    void refresh();
    // Whether brick time stands still (the window's "Pause").
    void setPaused(bool paused);
    // The machine has no audio output: sounds are shown and written, not heard.
    void setSpeakerMissing();
    // Names a program opened from a file after the file; names must outlive the panel.
    void setProgramNames(const ProgramNames& names);

private:
    QWidget* createBrickGroup();
    QWidget* createMotorGroup();
    QWidget* createSensorGroup();
    QLabel* addRow(QGridLayout* grid, int row, const QString& name, const QString& objectName);
    void refreshDisplay();
    void refreshProgramName();
    QString soundLine() const;

    const BrickEngine& engine_;
    QLCDNumber* display_ = nullptr;
    QLabel* displayCaption_ = nullptr;
    QLabel* power_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* slot_ = nullptr;
    QLabel* programName_ = nullptr;
    QLabel* programState_ = nullptr;
    BatteryGauge* battery_ = nullptr;
    QLabel* sound_ = nullptr;
    std::array<QLabel*, spirit::kMotorCount> motors_{};
    std::array<QLabel*, spirit::kSensorCount> sensorSetups_{};
    std::array<QLabel*, spirit::kSensorCount> sensorReadings_{};
    const ProgramNames* names_ = nullptr;
    LoadedProgram named_;
    int namesShown_ = -1;
    int displayShown_ = -1;
    bool displayLit_ = false;
    bool paused_ = false;
    bool speakerMissing_ = false;
};

}  // namespace vbrick
