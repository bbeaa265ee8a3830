#include "ui/WindowPlacement.h"

#include <algorithm>
#include <initializer_list>

namespace vbrick {

namespace {

constexpr int kGapToControls = 8;

// The columns of the screen beside the controls: x from left to right, inclusive; empty when
// right < left.
struct Side {
    int left;
    int right;
    int width() const { return std::max(0, right - left + 1); }
};

// Where the window may lie: in which columns, how it is arranged, and from which row down.
struct Room {
    Side side;
    bool wide;
    int top;
};

}  // namespace

Placement placeBesideControls(const PlacementRoom& room) {
    const QRect& screen = room.available;
    const QRect& host = room.hostFrame;
    const Side right{room.hostControls.right() + 1 + kGapToControls, screen.right()};
    const Side left{screen.left(), room.hostControls.left() - 1 - kGapToControls};
    const bool onRight = right.width() >= left.width();
    const Side side = onRight ? right : left;
    // The part of that side which leaves the host's whole frame free.
    const Side clear =
        onRight ? Side{std::max(side.left, host.right() + 1 + kGapToControls), side.right}
                : Side{side.left, std::min(side.right, host.left() - 1 - kGapToControls)};
    const int belowTitleBar = std::max(screen.top(), room.hostTitleBar.bottom() + 1);
    const QSize wideMinimum = room.wideMinimum.grownBy(room.frame);
    const QSize narrowMinimum = room.narrowMinimum.grownBy(room.frame);
    const auto fits = [&](const Room& candidate) {
        const QSize least = candidate.wide ? wideMinimum : narrowMinimum;
        return candidate.side.width() >= least.width() &&
               screen.bottom() + 1 - candidate.top >= least.height();
    };

    // Clear of the host's frame if it fits there; else over the host's empty margin, but never
    // over its title bar, which holds the buttons that close it.
    Placement placement;
    for (const Room& candidate :
         {Room{clear, true, screen.top()}, Room{clear, false, screen.top()},
          Room{side, true, belowTitleBar}, Room{side, false, belowTitleBar}}) {
        if (!fits(candidate)) continue;
        placement.wide = candidate.wide;
        placement.beside = true;
        QSize size =
            (candidate.wide ? room.widePreferred : room.narrowPreferred).grownBy(room.frame);
        size = size.boundedTo(QSize(candidate.side.width(), screen.bottom() + 1 - candidate.top));
        const int clearOfFrame = onRight ? host.right() + 1 + kGapToControls
                                         : host.left() - kGapToControls - size.width();
        const int x =
            std::clamp(clearOfFrame, candidate.side.left, candidate.side.right + 1 - size.width());
        const int y = std::clamp(host.top(), candidate.top, screen.bottom() + 1 - size.height());
        placement.outer = QRect(QPoint(x, y), size);
        return placement;
    }

    // No room beside the controls: the narrowest window at the screen's edge, over the controls,
    // below the host's title bar where the screen is high enough.
    const int top = screen.bottom() + 1 - belowTitleBar >= narrowMinimum.height() ? belowTitleBar
                                                                                  : screen.top();
    QSize size = room.narrowPreferred.grownBy(room.frame);
    size.setWidth(narrowMinimum.width());
    size = size.boundedTo(QSize(screen.width(), screen.bottom() + 1 - top));
    const int y = std::clamp(host.top(), top, screen.bottom() + 1 - size.height());
    placement.outer = QRect(QPoint(screen.right() + 1 - size.width(), y), size);
    return placement;
}

}  // namespace vbrick
