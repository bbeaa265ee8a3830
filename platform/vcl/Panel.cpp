/*
 * Fills the panel with the button face colour and draws light lines at the top and left, dark ones
 * at the bottom and right.
 */
#include "vcl/Panel.h"

#include <QPainter>

#include "vcl/EnabledLook.h"
#include "vcl/SystemColors.h"

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    keepEnabledLook(this);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), syscolor::btnFace());
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setPen(syscolor::btnHighlight());
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    // Drawn last, the shadow takes the two corners where light and dark lines meet.
    painter.setPen(syscolor::btnShadow());
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}
