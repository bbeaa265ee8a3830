#pragma once

#include <QPixmap>
#include <QRect>
#include <cstdint>

#include "ui/ChartAxes.h"
#include "ui/ChartHistory.h"

class QPainter;

namespace vbrick {

// The sensors' lines inside the chart's frame, kept from picture to picture: as brick time goes
// on the picture moves to the left by the whole device pixels the span's end moved, and only the
// columns with something new are drawn again, so that a running chart need not stroke 20 s of
// lines ten times a second. Transparent where no line runs, to lie over the chart's scales.
class ReadingsPicture {
public:
    // Brings the picture up to the history for the frame `area` at the device pixel ratio; the
    // picture covers the inside of the frame, in device pixels.
    const QPixmap& update(const ChartHistory& history, const QRect& area, qreal ratio);
    // Makes the next update draw the whole picture anew.
    void clear() { picture_ = QPixmap(); }

private:
    struct Columns {
        int from;
        int to;
    };
    void draw(const ChartHistory& history, const ChartTimeAxis& axis, Columns columns);
    double xOf(std::int64_t ms, const ChartTimeAxis& axis) const;

    QPixmap picture_;
    QRect area_;
    qreal ratio_ = 1;
    // The span's end and the latest sample the picture shows.
    std::int64_t endPx_ = 0;
    std::int64_t latestMs_ = 0;
};

}  // namespace vbrick
