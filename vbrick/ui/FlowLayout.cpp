/*
 * Wraps items into rows with one routine, flow(), so that the height answered for a width and the
 * actual placement break the rows at the same items. heightForWidth() runs it without placing,
 * setGeometry() with placing. The layout owns its items until takeAt() hands one out. Empty items,
 * such as those of hidden widgets, are skipped and take neither room nor a gap.
 */
#include "ui/FlowLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace vbrick {

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout() {
    // Deletes the layout items, not the widgets they hold, which belong to their parent widget.
    qDeleteAll(items_);
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // value() answers null for an index out of range, which is how Qt's loops over a layout find
    // its end.
    return items_.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    // The caller owns the item from here on. QList::takeAt() needs a valid index, hence the check.
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    return flow(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // One item a row, each at the size it asks for.
    QSize size(0, 0);
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) size = size.expandedTo(item->sizeHint());
    }
    return size.grownBy(contentsMargins());
}

QSize FlowLayout::sizeHint() const {
    // All items in one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        if (width > 0) width += gap(QStyle::PM_LayoutHorizontalSpacing);
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return QSize(width, height).grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    flow(rect, true);
}

int FlowLayout::gap(QStyle::PixelMetric metric) const {
    if (spacing() >= 0) return spacing();
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(metric, nullptr, owner) : 0;
}

int FlowLayout::flow(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int across = gap(QStyle::PM_LayoutHorizontalSpacing);
    const int down = gap(QStyle::PM_LayoutVerticalSpacing);
    std::vector<std::pair<QLayoutItem*, QSize>> row;
    int rowWidth = 0;
    int rowHeight = 0;
    int y = area.y();
    // Items of one row share its middle line.
    const auto endRow = [&] {
        int x = area.x();
        for (const auto& [item, size] : row) {
            if (place)
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - size.height()) / 2), size));
            x += size.width() + across;
        }
        y += rowHeight;
        row.clear();
        rowWidth = 0;
        rowHeight = 0;
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        // An item wider than the area is narrowed to it, so that it still fits a row of its own.
        const QSize size = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // In an area 100 wide with a gap of 6, items of 40 and 40 take 86; a third of 30 would
        // need 122 and starts a new row. The first item of a row is exempt, or an empty row would
        // be ended.
        if (!row.empty() && rowWidth + across + size.width() > area.width()) {
            endRow();
            y += down;
        }
        rowWidth += (row.empty() ? 0 : across) + size.width();
        rowHeight = std::max(rowHeight, size.height());
        row.emplace_back(item, size);
    }
    // The last row is still open here. It gets no gap below it, and without items it adds no
    // height.
    endRow();
    // y began below the top margin, so only the bottom one is still to be added.
    return y - rect.y() + contentsMargins().bottom();
}

QHBoxLayout* addRow(FlowLayout& flow, int spacing) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    flow.addWidget(row);
    return layout;
}

}  // namespace vbrick
