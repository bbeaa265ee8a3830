/*
 * Draws a scrolling chart from samples of the engine's brick. Each call of refresh() offers the
 * current state to history_ and may ask for a repaint; paintEvent() then works from history_ and
 * does not read the engine. A picture is built in layers: the cached background_ with what stands
 * still, over it the readings pixmap kept by readings_, and last the motor bands. Background and
 * moving layers share the rectangles from areas(), so a position changed in one layer alone would
 * pull lines and scales apart.
 */
#include "ui/SensorChart.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "engine/BrickEngine.h"
#include "ui/Colours.h"

namespace vbrick {

namespace {

// The chart moves a pixel or so per frame; ten pictures a second are all a 20 s chart needs.
constexpr qint64 kMinRepaintMs = 100;
constexpr int kMargin = 6;
constexpr int kLegendHeight = 16;
constexpr int kThreshold = Brick::kDarkBelowPercent;

}  // namespace

SensorChart::SensorChart(const BrickEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine), labelWidth_(labelWidthOf(font())) {
    setObjectName(QStringLiteral("sensorChart"));
    // Qt no longer erases the widget before paintEvent(), so every pixel has to be painted there;
    // the background pixmap, filled edge to edge, sees to that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Has to come before refresh(), which reads elapsed(): on a timer never started that value is
    // undefined.
    sincePaint_.start();
    refresh();
}

bool SensorChart::refresh() {
    // A brick that is switched off measures nothing: the chart stands still.
    if (!engine_.switchedOn()) return false;
    const Brick& brick = engine_.brick();
    // record() stands first so that the sample is offered to the history even when moving() then
    // answers false.
    const bool changed =
        history_.record({brick.clockMs(), brick.sensors(), brick.motors()}) && history_.moving();
    // Stays set while the throttle holds a repaint back, so no change is lost. With changes 40 ms
    // apart after a repaint, the calls at 40 and 80 ms only set the flag and the one at 120 ms
    // paints; if nothing changes at 80 ms, the change from 40 ms is painted then.
    unpainted_ |= changed;
    // The last picture of a chart that came to rest is painted at once.
    if (unpainted_ && (!changed || sincePaint_.elapsed() >= kMinRepaintMs)) {
        unpainted_ = false;
        sincePaint_.restart();
        update();
    }
    // Tells of the sample, not of the repaint: true also when the picture was put off.
    return changed;
}

// Measured once for each font: measuring the text in every picture costs more than drawing it.
int SensorChart::labelWidthOf(const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("Motor 0")) + 10;
}

// Shares out the height from top to bottom: margin, readings, time labels, motor lanes, legend. At
// a height of 300 the motors get 85 pixels and the readings 300 - 85 - 12 - 14 - 16 = 173, from y
// 6 to 178; the lanes then run from 194 to 278. Below a height of 105 the motors keep their 30
// pixels and the readings alone shrink.
SensorChart::Areas SensorChart::areas() const {
    const int left = labelWidth_;
    const int plotWidth = width() - left - kMargin;
    const int motorHeight = std::max(30, height() * 2 / 7);
    const QRect readings(left, kMargin, plotWidth,
                         height() - motorHeight - 2 * kMargin - 14 - kLegendHeight);
    return {readings, QRect(left, readings.bottom() + 16, plotWidth, motorHeight)};
}

// fromEnd() is divided by the pixel ratio to get from device to logical pixels. The 1 is needed
// because QRect::right() is the last column inside the area, not the edge behind it.
double SensorChart::xOf(std::int64_t ms, const QRect& area, const ChartTimeAxis& axis) const {
    return area.right() + 1 + axis.fromEnd(ms) / devicePixelRatioF();
}

void SensorChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        labelWidth_ = labelWidthOf(font());
        // A null pixmap has size 0 x 0, which differs from the widget's, so the next paintEvent()
        // paints the background anew with the new font, colours and label width.
        background_ = QPixmap();
    }
    QWidget::changeEvent(event);
}

void SensorChart::paintEvent(QPaintEvent*) {
    const Areas parts = areas();
    const qreal ratio = devicePixelRatioF();
    // The frames, scales, names and legend stay as they are while the lines move: painted once
    // for each size, they spare every picture its text.
    if (background_.size() != size() * ratio) {
        // The same product, rounded the same way, is compared above, so a fractional ratio does
        // not rebuild the pixmap each time: 641 pixels at 1.25 give 801 in both places. A changed
        // ratio alone also forces a rebuild.
        background_ = QPixmap(size() * ratio);
        // Set before the painter opens, so that paintBackground() can draw in the widget's logical
        // coordinates.
        background_.setDevicePixelRatio(ratio);
        QPainter painter(&background_);
        paintBackground(painter, parts);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    const QPixmap& readings = readings_.update(history_, parts.readings, ratio);
    // The target is in logical pixels and the source in device pixels, which maps the pixmap one
    // to one. The offset of 1 keeps it off the frame's top and left lines.
    painter.drawPixmap(
        QRectF(QPointF(parts.readings.topLeft()) + QPointF(1, 1), QSizeF(readings.size()) / ratio),
        readings, QRectF(readings.rect()));
    paintMotors(painter, parts.motors,
                ChartTimeAxis(history_.latestMs(), parts.motors.width(), ratio));
}

void SensorChart::paintBackground(QPainter& painter, const Areas& parts) const {
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRect& area = parts.readings;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area);
    painter.setPen(palette().color(QPalette::Text));
    for (const int percent : {0, 100}) {
        painter.drawText(QRect(0, static_cast<int>(chartY(percent, area)) - 7, area.left() - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(percent));
    }
    QPen threshold(QColor(120, 120, 120), 1.0, Qt::DashLine);
    painter.setPen(threshold);
    painter.drawLine(QPointF(area.left(), chartY(kThreshold, area)),
                     QPointF(area.right(), chartY(kThreshold, area)));
    painter.drawText(QRect(0, static_cast<int>(chartY(kThreshold, area)) - 7, area.left() - 4, 14),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(kThreshold));
    for (int sensor = 0; sensor < spirit::kSensorCount; ++sensor) {
        painter.setPen(sensorColour(sensor));
        painter.drawText(area.left() + 6 + sensor * 70, area.top() + 14,
                         QStringLiteral("Sensor %1").arg(sensor));
    }
    painter.setPen(palette().color(QPalette::Text));
    const int labelY = area.bottom() + 13;
    // The span's beginning and its middle, in whole seconds before now.
    const auto secondsAgo = [](std::int64_t ms) { return QStringLiteral("−%1 s").arg(ms / 1000); };
    // This label is placed by its baseline, the other two by a box reaching from 1 to 14 pixels
    // below the frame, clear of the motor lanes that begin at 16.
    painter.drawText(QPoint(area.left(), labelY), secondsAgo(ChartHistory::kSpanMs));
    painter.drawText(QRect(area.left(), labelY - 12, area.width(), 14), Qt::AlignHCenter,
                     secondsAgo(ChartHistory::kSpanMs / 2));
    painter.drawText(QRect(area.left(), labelY - 12, area.width(), 14), Qt::AlignRight,
                     QStringLiteral("jetzt"));

    const QRect& motors = parts.motors;
    // Kept as a fraction, as in paintMotors(), so that the lanes fill the area without a
    // remainder: 85 pixels give three lanes of 28.33.
    const double laneHeight = motors.height() / static_cast<double>(spirit::kMotorCount);
    for (int motor = 0; motor < spirit::kMotorCount; ++motor) {
        const double laneTop = motors.top() + motor * laneHeight;
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRectF(0, laneTop, motors.left() - 4, laneHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Motor %1").arg(motor));
        painter.setPen(palette().color(QPalette::Mid));
        // The bands in paintMotors() stand on this same height; change both together.
        painter.drawLine(QPointF(motors.left(), laneTop + laneHeight - 1),
                         QPointF(motors.right(), laneTop + laneHeight - 1));
    }
    paintMotorLegend(painter, QPoint(motors.left(), motors.bottom() + kLegendHeight - 2));
}

// What the motor bands' colours and heights mean.
void SensorChart::paintMotorLegend(QPainter& painter, QPoint baseline) const {
    const QFontMetrics metrics = fontMetrics();
    const int box = metrics.ascent() - 2;
    int x = baseline.x();
    for (const bool forward : {true, false}) {
        painter.fillRect(QRect(x, baseline.y() - box, box, box), motorColour(forward));
        x += box + 4;
        const QString text = forward ? QStringLiteral("vorwärts") : QStringLiteral("rückwärts");
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPoint(x, baseline.y()), text);
        x += metrics.horizontalAdvance(text) + 12;
    }
    painter.drawText(QPoint(x, baseline.y()), QStringLiteral("Höhe: Leistung"));
}

// A band needs a later sample to end at, so the newest sample draws nothing yet, and a history of
// none or one leaves the lanes empty.
void SensorChart::paintMotors(QPainter& painter, const QRect& area,
                              const ChartTimeAxis& axis) const {
    const std::deque<ChartSample>& samples = history_.samples();
    const double laneHeight = area.height() / static_cast<double>(spirit::kMotorCount);
    for (int motor = 0; motor < spirit::kMotorCount; ++motor) {
        const auto index = static_cast<std::size_t>(motor);
        const double laneTop = area.top() + motor * laneHeight;
        // Each sample holds until the next one; equal neighbours make one band.
        for (std::size_t i = 0; i + 1 < samples.size();) {
            const MotorState& state = samples[i].motors[index];
            // Ends up at the first sample with another state, or at the last sample there is. For
            // states A A B B B, the first band runs from sample 0 to 2 and the second from 2 to 4.
            std::size_t end = i + 1;
            while (end + 1 < samples.size() && samples[end].motors[index] == state) ++end;
            if (state.on) {
                // Power 0 still shows as the lowest of kMaxPower + 1 steps.
                const double height =
                    (laneHeight - 3) * (state.power + 1) / double{spirit::kMaxPower + 1};
                const double left = xOf(samples[i].ms, area, axis);
                // Grows upwards from the lane's bottom line; at kMaxPower it is laneHeight - 3
                // high, which leaves a gap to the lane above.
                painter.fillRect(QRectF(left, laneTop + laneHeight - 1 - height,
                                        xOf(samples[end].ms, area, axis) - left, height),
                                 motorColour(state.forward));
            }
            i = end;
        }
    }
}

}  // namespace vbrick
