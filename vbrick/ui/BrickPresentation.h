#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "ui/BrickWindow.h"
#include "ui/SoundPlayer.h"

class IDispatch;
class QWidget;

namespace vbrick {

class VirtualBrick;
struct ReceivedCall;

// What a user sees and hears of the virtual brick: its window, opened beside the host's window
// without taking the focus from it, and its sounds.
class BrickPresentation : public QObject {
    Q_OBJECT

public:
    // Plays the brick's sounds on sound, which is made before the brick may be. The window's own
    // calls go through dispatch, the brick's, which must outlive the presentation.
    BrickPresentation(VirtualBrick& brick, IDispatch& dispatch, std::unique_ptr<SoundPlayer> sound);
    ~BrickPresentation() override;
    BrickPresentation(const BrickPresentation&) = delete;
    BrickPresentation& operator=(const BrickPresentation&) = delete;

    // Makes the window and opens it beside host's window once that window is on the screen, so
    // the host shows itself first: beside the controls on the area that holds host, which are
    // host and its siblings. The keys the window does not use go to hostKeys.
    void openBeside(QWidget* host, BrickWindow::KeyReceiver hostKeys);
    // Until the window is made there is nothing to bring to the front.
    void bringToFront();
    // A call reached the brick: the window shows what it changed, even while the clock pauses,
    // and what its answer means for the pupil.
    void callReceived(const ReceivedCall& call);

private:
    void open();

    VirtualBrick& brick_;
    IDispatch& dispatch_;
    QPointer<QWidget> site_;
    BrickWindow::KeyReceiver hostKeys_;
    std::unique_ptr<BrickWindow> window_;
    bool speakerMissing_ = false;
    std::unique_ptr<SoundPlayer> sound_;
};

}  // namespace vbrick
