/*
 * Draws a battery symbol from the last bar count it was given; a changed count schedules the
 * repaint.
 */
#include "ui/BatteryGauge.h"

#include <QPainter>

#include "engine/Battery.h"

namespace vbrick {

BatteryGauge::BatteryGauge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BatteryGauge::setBars(int bars) {
    // The count starts at -1, so even a first 0 passes and sets the tooltip.
    if (bars == bars_) return;
    bars_ = bars;
    setToolTip(QStringLiteral("Batterie: %1 von %2 Balken").arg(bars).arg(Battery::kFullBars));
    update();
}

void BatteryGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int tip = 4;
    const QRect body(0, 0, width() - tip - 1, height() - 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(body);
    painter.fillRect(QRect(body.right() + 1, height() / 3, tip, height() / 3),
                     palette().color(QPalette::WindowText));
    const int gap = 2;
    // At 74 pixels wide the body is 69, so 67 are shared out; the division's remainder stays empty
    // at the right.
    const int barWidth = (body.width() - gap) / Battery::kFullBars - gap;
    const QColor colour = bars_ <= 1 ? QColor(220, 40, 40) : QColor(60, 170, 60);
    for (int i = 0; i < bars_; ++i) {
        // The extra 1 steps over the outline, so the first bar starts at x = 3.
        painter.fillRect(QRect(body.left() + gap + 1 + i * (barWidth + gap), body.top() + gap + 1,
                               barWidth, body.height() - 2 * gap - 1),
                         colour);
    }
}

}  // namespace vbrick
