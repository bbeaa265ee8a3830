#pragma once

#include <QImage>
#include <QPointF>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vbrick {

// Light sensor readings over a floor: 30 + 30 * (mean red / 255) over a 1 cm disc, rounded, so
// white reads 60, black 30 and green, which reflects little red, about 32. The disc means are
// worked out once, on a 2.5 mm grid, and interpolated between its points, so a reading costs a few
// lookups whatever the image's size and changes smoothly as a sensor crosses an edge.
class LightMap {
public:
    LightMap(const QImage& floor, double pixelsPerCm);

    // The reading without noise. Beyond the floor the nearest edge of the floor is seen.
    int reading(QPointF positionCm) const;
    // The reading with noise of -1, 0 or +1, picked by draw: the same draw, the same noise.
    int reading(QPointF positionCm, std::uint64_t draw) const {
        return reading(positionCm) + static_cast<int>(draw % 3) - 1;
    }

private:
    static constexpr int kCellsPerCm = 4;
    // A reading lies between 30 and 60, where adding a half and cutting off the fraction rounds
    // exactly as std::lround does (it would not below a half), without lround's call into the
    // maths library, which a program that reads its sensors every millisecond feels.
    static int roundedReading(double level) { return static_cast<int>(level + 0.5); }

    // Where a position falls on the grid along one axis: the grid point before it and the
    // fraction of the way to the next one. The bounds are worked out once, as a program may read
    // a sensor every millisecond.
    struct Axis {
        // count points along the axis, stride apart in levels_.
        Axis(int count, int stride);
        std::pair<int, double> split(double cm) const;

        double last;    // the last point's index
        int lastFirst;  // the last point with a next one; 0 for a single point
        int next;       // from a point to the next one in levels_; 0 for a single point
    };

    int columns_ = 0;
    int rows_ = 0;
    Axis across_;
    Axis down_;
    std::vector<float> levels_;  // unrounded readings at the grid points
    // For each grid point, the reading between it and the next points to the right, below and
    // both (as reading() takes them at the floor's edge) where all four hold the same level, else
    // -1. Interpolating between equal levels gives exactly that level whatever the fractions, so
    // most of a floor of plain areas needs no interpolation.
    std::vector<std::int8_t> flat_;
};

inline std::pair<int, double> LightMap::Axis::split(double cm) const {
    // Grid point i stands for the cell centre at (i + 0.5) / kCellsPerCm.
    const double at = std::clamp(cm * kCellsPerCm - 0.5, 0.0, last);
    const int first = std::min(static_cast<int>(at), lastFirst);
    return {first, at - first};
}

inline int LightMap::reading(QPointF positionCm) const {
    const auto [column, fx] = across_.split(positionCm.x());
    const auto [row, fy] = down_.split(positionCm.y());
    const std::size_t first = static_cast<std::size_t>(row * columns_ + column);
    const int flat = flat_[first];
    if (flat >= 0) return flat;
    // On a single row or column its points stand for the next ones too.
    const std::size_t right = first + static_cast<std::size_t>(across_.next);
    const std::size_t below = first + static_cast<std::size_t>(down_.next);
    const std::size_t both = below + static_cast<std::size_t>(across_.next);
    const double corner = levels_[first];
    const double belowCorner = levels_[below];
    const double top = corner + (levels_[right] - corner) * fx;
    const double bottom = belowCorner + (levels_[both] - belowCorner) * fx;
    return roundedReading(top + (bottom - top) * fy);
}

}  // namespace vbrick
