#include "world/LightMap.h"

#include <algorithm>
#include <cstdint>

namespace vbrick {

namespace {

constexpr int kDiscRadiusCells = 2;  // 0.5 cm, the sum below adds up the disc's cells

}  // namespace

LightMap::LightMap(const QImage& floor, double pixelsPerCm)
    : columns_(std::max(1, qRound(floor.width() / pixelsPerCm * kCellsPerCm))),
      rows_(std::max(1, qRound(floor.height() / pixelsPerCm * kCellsPerCm))),
      across_(columns_, 1),
      down_(rows_, columns_),
      levels_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)),
      flat_(levels_.size()) {
    // Smooth scaling averages the pixels of a finer image and interpolates a coarser one.
    const QImage grid =
        floor.scaled(columns_, rows_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    // The red of each cell with a border of the disc's radius that repeats the edge cells, so
    // that a disc near the edge sees the floor's edge and the sums below need no bounds checks.
    constexpr int kBorder = kDiscRadiusCells;
    const std::ptrdiff_t stride = columns_ + 2 * kBorder;
    std::vector<std::uint8_t> red(static_cast<std::size_t>(stride * (rows_ + 2 * kBorder)));
    for (int row = -kBorder; row < rows_ + kBorder; ++row) {
        const auto* line =
            reinterpret_cast<const QRgb*>(grid.constScanLine(std::clamp(row, 0, rows_ - 1)));
        std::uint8_t* out = &red[static_cast<std::size_t>((row + kBorder) * stride)];
        for (int column = -kBorder; column < columns_ + kBorder; ++column) {
            out[column + kBorder] =
                static_cast<std::uint8_t>(qRed(line[std::clamp(column, 0, columns_ - 1)]));
        }
    }
    // The disc is made of the cells whose centres lie within two cells of its centre cell's: the
    // 3 x 3 square around it and the four cells two steps away along the rows and columns.
    const std::ptrdiff_t up = -stride;
    const std::ptrdiff_t down = stride;
    constexpr double kDiscCells = 13.0;
    for (int row = 0; row < rows_; ++row) {
        const std::uint8_t* c = &red[static_cast<std::size_t>((row + kBorder) * stride + kBorder)];
        float* level = &levels_[static_cast<std::size_t>(row * columns_)];
        for (int column = 0; column < columns_; ++column, ++c) {
            const int square = c[up - 1] + c[up] + c[up + 1] + c[-1] + c[0] + c[1] + c[down - 1] +
                               c[down] + c[down + 1];
            const int sum = square + c[-2] + c[2] + c[2 * up] + c[2 * down];
            const double meanRed = sum / kDiscCells;
            level[column] = static_cast<float>(30.0 + 30.0 * meanRed / 255.0);
        }
    }
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const auto at = [this](int x, int y) {
                return levels_[static_cast<std::size_t>(y * columns_ + x)];
            };
            const float corner = at(column, row);
            const int right = std::min(column + 1, columns_ - 1);
            const int below = std::min(row + 1, rows_ - 1);
            const bool flat = at(right, row) == corner && at(column, below) == corner &&
                              at(right, below) == corner;
            flat_[static_cast<std::size_t>(row * columns_ + column)] =
                flat ? static_cast<std::int8_t>(roundedReading(corner)) : std::int8_t{-1};
        }
    }
}

LightMap::Axis::Axis(int count, int stride)
    : last(count - 1.0), lastFirst(std::max(0, count - 2)), next(count > 1 ? stride : 0) {}

}  // namespace vbrick
