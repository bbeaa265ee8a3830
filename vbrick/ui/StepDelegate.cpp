#include "ui/StepDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

namespace vbrick {

namespace {

// Rows of every font and width seen so far are kept until there are this many: enough for the
// longest program with and without its running step, at a few widths while the window resizes.
constexpr std::size_t kMostKept = 512;

// The kept text copies the way Fusion draws an item; under any other style, and for anything
// but one line of text, unselected and not being edited, the style draws the row itself.
bool drawnAsFusion(const QStyleOptionViewItem& option, const QStyle& style) {
    constexpr auto kOnlyText = QStyleOptionViewItem::HasDisplay;
    constexpr auto kOtherStates =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    return style.name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
           (option.features & ~QStyleOptionViewItem::Alternate) == kOnlyText &&
           !(option.state & kOtherStates) && !option.text.contains(QChar::LineSeparator);
}

QColor textColour(const QStyleOptionViewItem& option) {
    QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    return option.palette.color(group, QPalette::Text);
}

// The text is one line: drawnAsFusion leaves a text with line separators to the style.
void layOutLine(QTextLayout& layout, int width) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

}  // namespace

StepDelegate::StepDelegate(QAbstractItemView& view) : QStyledItemDelegate(&view) {
    view.setItemDelegate(this);
}

StepDelegate::~StepDelegate() = default;

size_t StepDelegate::KeyHash::operator()(const Key& key) const {
    return qHashMulti(0, key.text, key.font, key.size.width(), key.size.height(), key.pixelRatio,
                      key.dpi);
}

void StepDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QStyle& style = row.widget ? *row.widget->style() : *QApplication::style();
    if (!drawnAsFusion(row, style)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setClipRect(row.rect);
    style.drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, row.widget);
    if (!row.text.isEmpty()) {
        const LaidOut& text = laidOut(row, style, *painter->device());
        painter->setPen(textColour(row));
        text.layout.draw(painter, row.rect.topLeft() + text.offset);
    }
    painter->restore();
}

// As Fusion lays out an item's text: inside the style's text rectangle less the focus frame's
// margin, elided when wider, placed vertically by the whole text's bounding box.
const StepDelegate::LaidOut& StepDelegate::laidOut(const QStyleOptionViewItem& option,
                                                   const QStyle& style,
                                                   const QPaintDevice& device) const {
    Key key{
        option.text,          option.font,      option.rect.size(),      device.devicePixelRatio(),
        device.logicalDpiY(), option.direction, option.displayAlignment, option.textElideMode};
    if (auto kept = laidOut_.find(key); kept != laidOut_.end()) return *kept->second;
    if (laidOut_.size() >= kMostKept) laidOut_.clear();

    const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect textRect = style.subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget)
                               .adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));

    auto text = std::make_unique<LaidOut>();
    QTextLayout& layout = text->layout;
    // Without its cache a layout keeps only its lines and shapes the text again in each draw.
    layout.setCacheEnabled(true);
    layout.setText(option.text);
    layout.setFont(option.font);
    layout.setTextOption(textOption);
    layOutLine(layout, textRect.width());
    // The whole text places the row vertically, elided or not.
    const QRect box = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
                                          layout.boundingRect().size().toSize(), textRect);
    if (layout.lineCount() > 0 && layout.lineAt(0).naturalTextWidth() > textRect.width()) {
        layout.setText(QFontMetrics(option.font)
                           .elidedText(option.text, option.textElideMode, textRect.width()));
        layOutLine(layout, textRect.width());
    }
    text->offset = QPointF(textRect.x(), box.top()) - option.rect.topLeft();
    return *laidOut_.emplace(std::move(key), std::move(text)).first->second;
}

}  // namespace vbrick
