#pragma once

#include <QColor>
#include <array>

namespace vbrick {

// Each sensor keeps one colour everywhere: its spot on the vehicle, its line in the chart and
// its name in the brick's state.
inline QColor sensorColour(int sensor) {
    static const std::array<QColor, 3> colours{QColor(214, 39, 40), QColor(31, 119, 180),
                                               QColor(148, 103, 189)};
    return colours.at(static_cast<std::size_t>(sensor));
}

// A running motor: green forward, orange backward.
inline QColor motorColour(bool forward) {
    return forward ? QColor(44, 160, 44) : QColor(255, 127, 14);
}

}  // namespace vbrick
