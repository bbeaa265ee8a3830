/*
 * Paints a captioned frame from two one-pixel rectangles, dark and light, and then writes the
 * caption over their top line.
 */
#include "vcl/GroupBox.h"

#include <QPainter>

#include "vcl/EnabledLook.h"
#include "vcl/SystemColors.h"

namespace {
constexpr int kCaptionLeft = 8;
}

TGroupBox::TGroupBox(QWidget* parent) : QWidget(parent) {
    keepEnabledLook(this);
}

void TGroupBox::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), syscolor::btnFace());
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    // An outline reaches one pixel past its rectangle's width: in a box 100 wide the dark line
    // falls on column 98, its shifted light copy on 99, the last.
    const QRect frame = rect().adjusted(0, top, -2, -2);
    painter.setPen(syscolor::btnShadow());
    painter.drawRect(frame);
    painter.setPen(syscolor::btnHighlight());
    painter.drawRect(frame.translated(1, 1));
    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(caption_), metrics.height());
    // Wipes the frame's top line behind the caption.
    painter.fillRect(caption, syscolor::btnFace());
    painter.setPen(syscolor::windowText());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop, caption_);
}
