#pragma once

#include <QMargins>
#include <optional>

class QWindow;

// What Kiwa asks of an X11 desktop that Qt does not ask itself. Each call does nothing on other
// platforms.
namespace x11desktop {

// A held key then sends its repeated presses without a release between them, and one release
// at the end, as the window's key handlers expect.
void reportHeldKeysWithOneRelease();

// Whether the application runs on an X11 display, where the calls below do their work.
bool onX11();

// Asks the window manager now for the frame it will put around the window, so that its answer
// can arrive while the window's contents are made. The window must exist on the display.
void askFrameExtents(QWindow& window);

// The frame the window manager will put around the window, asked before the window is mapped, in
// the window's logical pixels; an answer that arrived since askFrameExtents is taken at once.
// None when no window manager that tells it is running, or when it does not answer in time.
std::optional<QMargins> frameExtentsBeforeMapping(QWindow& window);

}  // namespace x11desktop
