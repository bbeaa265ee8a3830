/*
 * Draws a caption and turns Qt's mouse events into the label's handlers. The setters store a value
 * and ask for a repaint; those that change the caption, the font or automatic sizing also lead to
 * adjustSizeToCaption. Presses go through press(), while clickArmed_ carries from a press to its
 * release whether that release may still count as a click.
 */
#include "vcl/Label.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "vcl/Fonts.h"
#include "vcl/HandlerCall.h"
#include "vcl/SystemColors.h"

namespace {
// A button other than right or middle is reported as left, yet it never clicks, because the click
// tests look at Qt's own button.
TMouseButton mouseButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return TMouseButton::mbRight;
        case Qt::MiddleButton:
            return TMouseButton::mbMiddle;
        default:
            return TMouseButton::mbLeft;
    }
}
}  // namespace

TLabel::TLabel(QWidget* parent)
    : QWidget(parent), color_(syscolor::btnFace()), fontColor_(syscolor::windowText()) {}

void TLabel::setCaption(const QString& caption) {
    caption_ = caption;
    adjustSizeToCaption();
    update();
}

void TLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

void TLabel::setFontColor(const QColor& color) {
    fontColor_ = color;
    update();
}

void TLabel::setFontName(const QString& name) {
    fontName_ = name;
    // A changed font comes back through changeEvent, which measures the caption again, so no
    // resize is needed here.
    setFont(describedFont(font(), name));
}

void TLabel::setFontHeight(int pixels) {
    QFont changed = font();
    changed.setPixelSize(pixels);
    setFont(changed);
}

void TLabel::setTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

void TLabel::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    // Switching it off leaves the label at its last size.
    adjustSizeToCaption();
}

void TLabel::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    update();
}

void TLabel::setAlignment(int alignment) {
    alignment_ = alignment;
    update();
}

void TLabel::setLayout(int layout) {
    layout_ = layout;
    update();
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) adjustSizeToCaption();
    QWidget::changeEvent(event);
}

void TLabel::adjustSizeToCaption() {
    if (!autoSize_) return;
    const QFontMetrics metrics(font());
    // Measured as a single line, even when wordWrap_ is set.
    resize(metrics.horizontalAdvance(caption_), metrics.height());
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!transparent_) painter.fillRect(rect(), color_);
    painter.setFont(font());
    painter.setPen(fontColor_);
    static constexpr std::array<int, 3> horizontal{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static constexpr std::array<int, 3> vertical{Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const int wrap = wordWrap_ ? int(Qt::TextWordWrap) : 0;
    // Both settings index the tables above and must be 0 to 2, as at() throws otherwise. Alignment
    // 2 with layout 1 gives AlignHCenter and AlignVCenter, the middle of the label.
    painter.drawText(rect(), horizontal.at(alignment_) | vertical.at(layout_) | wrap, caption_);
}

void TLabel::press(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    fire(OnMouseDown, this, mouseButtonOf(event->button()), event->modifiers(), at.x(), at.y());
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held disarms the click.
    clickArmed_ = event->button() == Qt::LeftButton;
    press(event);
}

// Qt sends the second press here instead of to mousePressEvent, so a double click gives two
// OnMouseDown, two OnMouseUp and one OnClick.
void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click presses again but does not click again.
    clickArmed_ = false;
    press(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool clicks = clickArmed_ && event->button() == Qt::LeftButton && rect().contains(at);
    // Disarmed before the handlers run, so they find no click pending.
    clickArmed_ = false;
    const bool released =
        fire(OnMouseUp, this, mouseButtonOf(event->button()), event->modifiers(), at.x(), at.y());
    // A failed OnMouseUp also drops the click.
    if (released && clicks) fire(OnClick, this);
}
