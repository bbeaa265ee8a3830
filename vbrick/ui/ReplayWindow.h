#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "component/SessionReplay.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace vbrick {

class ProgramListing;
class SceneView;
class SensorChart;
class StatePanel;
class VariablesView;

// "0:42,5": brick time as minutes, seconds and tenths, as the replay's slider shows it.
QString replayTimeText(std::int64_t ms);

// A journal's session played again in a window of its own beside the live brick, which runs on
// meanwhile: the scene with the vehicle and its trail, the program with its running step, the
// variables, the state and the chart, all at the slider's moment of brick time. Play runs the
// moment on at the wall clock's pace; the slider, dragged or moved with its keys, jumps.
//
// The parts are the brick window's own, bound to the replay's simulation; a jump back starts the
// replay's simulation afresh, and the parts are made anew for it.
//
// Keys: the slider takes the arrows only while it has the focus, Space plays and pauses unless a
// button has the focus, which Space presses; the arrows and every key the window does not use go
// to the host, as in the brick window.
class ReplayWindow : public QWidget {
    Q_OBJECT

public:
    // The sessions of the journal named journalName; the last is shown first. The replay takes
    // the scene and the seed: those of the live brick, in which the session most likely ran.
    ReplayWindow(std::vector<JournalSession> sessions, const QString& journalName, Scene scene,
                 std::uint32_t seed, QWidget* parent = nullptr);
    ~ReplayWindow() override;

    // Jumps to a moment of the session, in brick time; clamped to the session.
    void showMoment(std::int64_t ms);
    std::int64_t momentMs() const;
    // Plays from the moment shown, from the start again once at the end.
    void play();
    void pause();
    bool playing() const { return frames_.isActive(); }
    // Plays another of the journal's sessions, counted from 0, from its start.
    void chooseSession(int index);
    const SessionReplay& replay() const { return *replay_; }

    using KeyReceiver = std::function<void(QKeyEvent& key)>;
    void passUnusedKeysTo(KeyReceiver host) { host_ = std::move(host); }

Q_SIGNALS:
    // "Wiedergabe beenden": the window closes, the live brick is looked at again.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QWidget* createInfo();
    QWidget* createControls();
    // Binds the parts to the replay's simulation when it was started afresh.
    void bindParts();
    void seek(std::int64_t ms);
    void showParts();
    void frame();
    void passOn(QKeyEvent& key);
    // Whether an event would move the vehicle or change the scene, which a replay must not.
    static bool changesScene(const QEvent& event);

    std::vector<JournalSession> sessions_;
    QString journalName_;
    Scene scene_;
    std::uint32_t seed_;
    std::unique_ptr<SessionReplay> replay_;
    int boundRestarts_ = -1;
    KeyReceiver host_;

    QVBoxLayout* layout_ = nullptr;
    QLabel* info_ = nullptr;
    QComboBox* sessionChoice_ = nullptr;
    QLabel* departure_ = nullptr;
    QWidget* parts_ = nullptr;
    SceneView* sceneView_ = nullptr;
    StatePanel* statePanel_ = nullptr;
    ProgramListing* listing_ = nullptr;
    VariablesView* variables_ = nullptr;
    SensorChart* chart_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* time_ = nullptr;
    QPushButton* end_ = nullptr;
    QTimer frames_;
    QElapsedTimer wall_;
};

}  // namespace vbrick
