#include "world/LightMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vbrick {

namespace {

constexpr int kCellsPerCm = 4;
constexpr int kDiscRadiusCells = 2;  // 0.5 cm

}  // namespace

LightMap::LightMap(const QImage& floor, double pixelsPerCm)
    : columns_(std::max(1, qRound(floor.width() / pixelsPerCm * kCellsPerCm))),
      rows_(std::max(1, qRound(floor.height() / pixelsPerCm * kCellsPerCm))),
      levels_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {
    // Smooth scaling averages the pixels of a finer image and interpolates a coarser one.
    const QImage grid =
        floor.scaled(columns_, rows_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> red(levels_.size());
    for (int row = 0; row < rows_; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(grid.constScanLine(row));
        for (int column = 0; column < columns_; ++column) {
            red[static_cast<std::size_t>(row * columns_ + column)] =
                static_cast<std::uint8_t>(qRed(line[column]));
        }
    }
    // The disc is made of the cells whose centres lie within its radius of its centre cell's.
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            int sum = 0;
            int cells = 0;
            for (int dy = -kDiscRadiusCells; dy <= kDiscRadiusCells; ++dy) {
                for (int dx = -kDiscRadiusCells; dx <= kDiscRadiusCells; ++dx) {
                    if (dx * dx + dy * dy > kDiscRadiusCells * kDiscRadiusCells) continue;
                    const int x = std::clamp(column + dx, 0, columns_ - 1);
                    const int y = std::clamp(row + dy, 0, rows_ - 1);
                    sum += red[static_cast<std::size_t>(y * columns_ + x)];
                    ++cells;
                }
            }
            const double meanRed = sum / static_cast<double>(cells);
            levels_[static_cast<std::size_t>(row * columns_ + column)] =
                static_cast<float>(30.0 + 30.0 * meanRed / 255.0);
        }
    }
}

int LightMap::reading(QPointF positionCm) const {
    // Grid point i stands for the cell centre at (i + 0.5) / kCellsPerCm.
    const auto split = [](double cm, int count) {
        const double at = std::clamp(cm * kCellsPerCm - 0.5, 0.0, count - 1.0);
        const int first = std::min(static_cast<int>(at), std::max(0, count - 2));
        return std::pair{first, at - first};
    };
    const auto [column, fx] = split(positionCm.x(), columns_);
    const auto [row, fy] = split(positionCm.y(), rows_);
    // Plain copies for the lambda: clang before 16 cannot capture structured bindings.
    const int firstColumn = column;
    const int firstRow = row;
    const auto level = [&](int dx, int dy) {
        const int x = std::min(firstColumn + dx, columns_ - 1);
        const int y = std::min(firstRow + dy, rows_ - 1);
        return static_cast<double>(levels_[static_cast<std::size_t>(y * columns_ + x)]);
    };
    const double top = level(0, 0) + (level(1, 0) - level(0, 0)) * fx;
    const double bottom = level(0, 1) + (level(1, 1) - level(0, 1)) * fx;
    return static_cast<int>(std::lround(top + (bottom - top) * fy));
}

int LightMap::reading(QPointF positionCm, std::mt19937& noise) const {
    // mt19937's output is fixed by the standard, unlike the distributions': runs repeat anywhere.
    return reading(positionCm) + static_cast<int>(noise() % 3) - 1;
}

}  // namespace vbrick
