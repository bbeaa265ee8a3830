#include "ui/WindowPlacement.h"

#include <algorithm>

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

}  // namespace

Placement placeBesideControls(const PlacementRoom& room) {
    const QRect& screen = room.available;
    const Side right{room.hostControls.right() + 1 + kGapToControls, screen.right()};
    const Side left{screen.left(), room.hostControls.left() - 1 - kGapToControls};
    const bool onRight = right.width() >= left.width();
    const Side side = onRight ? right : left;

    const QSize wideMinimum = room.wideMinimum.grownBy(room.frame);
    const QSize narrowMinimum = room.narrowMinimum.grownBy(room.frame);
    Placement placement;
    placement.wide = side.width() >= wideMinimum.width() && screen.height() >= wideMinimum.height();
    placement.beside = placement.wide || side.width() >= narrowMinimum.width();

    QSize size = (placement.wide ? room.widePreferred : room.narrowPreferred).grownBy(room.frame);
    if (placement.beside) {
        size.setWidth(std::min(size.width(), side.width()));
    } else {
        size.setWidth(narrowMinimum.width());
    }
    size = size.boundedTo(screen.size());

    int x = screen.right() + 1 - size.width();
    if (placement.beside) {
        // Clear of the host's frame if the room allows, else as far from the controls as it goes.
        const int clearOfFrame = onRight ? room.hostFrame.right() + 1 + kGapToControls
                                         : room.hostFrame.left() - kGapToControls - size.width();
        x = std::clamp(clearOfFrame, side.left, side.right + 1 - size.width());
    }
    const int y =
        std::clamp(room.hostFrame.top(), screen.top(), screen.bottom() + 1 - size.height());
    placement.outer = QRect(QPoint(x, y), size);
    return placement;
}

}  // namespace vbrick
