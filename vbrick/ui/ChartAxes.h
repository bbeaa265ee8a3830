#pragma once

#include <QRect>
#include <QtGlobal>
#include <cmath>
#include <cstdint>

#include "ui/ChartHistory.h"

namespace vbrick {

// Where moments of brick time lie across the chart's span of `width` pixels. The span's end
// moves on by whole device pixels, so that a picture of the lines can move with it pixel by
// pixel and need not be drawn anew; the newest moment lies less than a device pixel past it.
class ChartTimeAxis {
public:
    ChartTimeAxis(std::int64_t latestMs, int width, qreal ratio)
        : pxPerMs_(ratio * width / static_cast<double>(ChartHistory::kSpanMs)),
          endPx_(static_cast<std::int64_t>(std::floor(static_cast<double>(latestMs) * pxPerMs_))) {}

    // Device pixels from the span's end to the moment; negative before it. Each moment keeps its
    // fraction of a pixel from picture to picture.
    double fromEnd(std::int64_t ms) const {
        return static_cast<double>(ms) * pxPerMs_ - static_cast<double>(endPx_);
    }
    // The span's end, in whole device pixels since brick time 0.
    std::int64_t endPx() const { return endPx_; }

private:
    double pxPerMs_;
    std::int64_t endPx_;
};

// Where a reading of `percent` lies in the frame `area`: 0 at its bottom, 100 at its top.
inline double chartY(double percent, const QRect& area) {
    return area.bottom() - percent / 100.0 * area.height();
}

}  // namespace vbrick
