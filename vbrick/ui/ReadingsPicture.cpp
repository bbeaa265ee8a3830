#include "ui/ReadingsPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/Colours.h"

namespace vbrick {

namespace {

constexpr double kPenWidth = 2.0;

// Percent readings as they are; a 0/1 state at the bottom or the top.
double percentOf(const SensorState& sensor) {
    return sensor.mode == SensorMode::Percent ? sensor.reading : sensor.reading * 100.0;
}

// Whether the middle one of three readings in a row lies on a level line between the others.
bool level(const SensorState& before, const SensorState& middle, const SensorState& after) {
    const auto same = [](const SensorState& a, const SensorState& b) {
        return a.kind == b.kind && percentOf(a) == percentOf(b);
    };
    return same(before, middle) && same(middle, after);
}

// How far a line's pen, its square ends and its smoothed edge reach past the line's points, in
// device pixels.
int penReach(qreal ratio) {
    return static_cast<int>(std::ceil(kPenWidth * ratio)) + 2;
}

}  // namespace

double ReadingsPicture::xOf(std::int64_t ms, const ChartTimeAxis& axis) const {
    return ratio_ * (area_.width() - 1) + axis.fromEnd(ms);
}

const QPixmap& ReadingsPicture::update(const ChartHistory& history, const QRect& area,
                                       qreal ratio) {
    const QSize size(static_cast<int>(std::ceil(ratio * (area.width() - 1))),
                     static_cast<int>(std::ceil(ratio * (area.height() - 1))));
    const bool sameFrame = picture_.size() == size && area == area_ && ratio == ratio_;
    area_ = area;
    ratio_ = ratio;
    const ChartTimeAxis axis(history.latestMs(), area.width(), ratio);
    const int reach = penReach(ratio);
    // The new lines begin at the latest sample drawn so far; their pen reaches a little further
    // left than it.
    const double moved = static_cast<double>(axis.endPx() - endPx_);
    const double newFrom = std::min(size.width() - moved, xOf(latestMs_, axis)) - reach;
    // Every line begins at the oldest sample, just left of the frame: the lines that ran to the
    // samples before it, which fell out of the span, leave their ends in the first few columns.
    const int oldEnds = 2 * reach;
    if (!sameFrame || history.latestMs() < latestMs_ || newFrom <= oldEnds) {
        picture_ = QPixmap(size);
        picture_.fill(Qt::transparent);
        draw(history, axis, {0, size.width()});
    } else if (moved > 0 || history.latestMs() > latestMs_) {
        picture_.scroll(-static_cast<int>(moved), 0, picture_.rect());
        draw(history, axis, {static_cast<int>(std::floor(newFrom)), size.width()});
        draw(history, axis, {0, oldEnds});
    }
    endPx_ = axis.endPx();
    latestMs_ = history.latestMs();
    return picture_;
}

void ReadingsPicture::draw(const ChartHistory& history, const ChartTimeAxis& axis,
                           Columns columns) {
    QPainter painter(&picture_);
    const QRect strip(columns.from, 0, columns.to - columns.from, picture_.height());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(strip, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::deque<ChartSample>& samples = history.samples();
    if (samples.empty()) return;
    // The samples whose lines reach into the columns, and one more on each side, so that the
    // lines' joins and ends there are those of the whole lines.
    const int reach = penReach(ratio_);
    const auto firstFrom = [&](double x, bool from) {
        return static_cast<std::size_t>(std::partition_point(samples.begin(), samples.end(),
                                                             [&](const ChartSample& sample) {
                                                                 const double at =
                                                                     xOf(sample.ms, axis);
                                                                 return from ? at < x : at <= x;
                                                             }) -
                                        samples.begin());
    };
    const std::size_t first = std::max<std::size_t>(firstFrom(columns.from - reach, true), 1) - 1;
    const std::size_t last = std::min(firstFrom(columns.to + reach, false), samples.size() - 1);
    // The picture's top left corner lies on the frame's inside.
    const double top = area_.top() + 1;
    for (int sensor = 0; sensor < spirit::kSensorCount; ++sensor) {
        const auto index = static_cast<std::size_t>(sensor);
        QPainterPath line;
        bool drawing = false;
        for (std::size_t i = first; i <= last; ++i) {
            const SensorState& state = samples[i].sensors[index];
            if (state.kind == SensorKind::None) {
                drawing = false;
                continue;
            }
            // A point on a level stretch adds nothing to the line; the path stays short.
            if (drawing && i < last &&
                level(samples[i - 1].sensors[index], state, samples[i + 1].sensors[index])) {
                continue;
            }
            const QPointF point(xOf(samples[i].ms, axis),
                                ratio_ * (chartY(percentOf(state), area_) - top));
            if (drawing) {
                line.lineTo(point);
            } else {
                line.moveTo(point);
                drawing = true;
            }
        }
        painter.setPen(QPen(sensorColour(sensor), kPenWidth * ratio_));
        painter.drawPath(line);
    }
}

}  // namespace vbrick
