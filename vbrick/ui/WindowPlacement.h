#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace vbrick {

// What the brick window's place depends on, all in the screen's logical pixels.
struct PlacementRoom {
    // The screen's area for windows (without panels).
    QRect available;
    // The host's window with its frame, its title bar, and the part of it its visible controls
    // cover.
    QRect hostFrame;
    QRect hostTitleBar;
    QRect hostControls;
    // The frame the window manager puts around the brick window.
    QMargins frame;
    // The brick window's client sizes in its two arrangements.
    QSize wideMinimum;
    QSize widePreferred;
    QSize narrowMinimum;
    QSize narrowPreferred;
};

struct Placement {
    // The brick window's place and size with its frame.
    QRect outer;
    // Scene and state side by side; otherwise the state lies below the scene.
    bool wide = false;
    // The window leaves the host's controls free; when false there was no room beside them and
    // the window lies over them at the screen's edge.
    bool beside = false;
};

// The brick window lies beside the host's controls on the side with more room, on the screen
// with its frame. It keeps clear of the host's frame where the room allows, else it covers the
// host window's empty margin below the title bar; it never covers the host's title bar where the
// screen is high enough. It is wide when the wide arrangement fits the room, and takes no more
// than its preferred size.
Placement placeBesideControls(const PlacementRoom& room);

}  // namespace vbrick
