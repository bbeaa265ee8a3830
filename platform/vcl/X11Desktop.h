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

// The frame the window manager will put around the window, asked before the window is mapped, in
// the window's logical pixels. None when no window manager that tells it is running, or when it
// does not answer in time.
std::optional<QMargins> frameExtentsBeforeMapping(QWindow& window);

}  // namespace x11desktop
