#pragma once

#include <QPointer>
#include <memory>

#include "ui/BrickWindow.h"
#include "ui/SoundPlayer.h"

class QWidget;

namespace vbrick {

class VirtualBrick;

// What a user sees and hears of the virtual brick: its window, opened beside the host's window
// without taking the focus from it, and its sounds.
class BrickPresentation {
public:
    explicit BrickPresentation(VirtualBrick& brick);
    ~BrickPresentation();
    BrickPresentation(const BrickPresentation&) = delete;
    BrickPresentation& operator=(const BrickPresentation&) = delete;

    // Opens the window beside host's window once the event loop runs, when that window is shown:
    // beside the controls on the area that holds host, which are host and its siblings.
    void openBeside(QWidget* host);
    void bringToFront();
    // A call reached the brick: the window shows what it changed, even while the clock pauses.
    void callReceived();

private:
    std::unique_ptr<BrickWindow> window_;
    SoundPlayer sound_;
};

}  // namespace vbrick
