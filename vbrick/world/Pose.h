#pragma once

#include <QPointF>
#include <cmath>

namespace vbrick {

// Where the vehicle stands: the midpoint of its axle in floor centimetres, measured from the floor
// image's top-left corner with y growing down the image, and its heading in degrees from +x,
// growing clockwise on screen (90 faces down the image). Headings are kept in [0, 360).
struct Pose {
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;

    QPointF position() const { return {x, y}; }
    friend bool operator==(const Pose&, const Pose&) = default;
};

inline double normalizedDegrees(double degrees) {
    if (degrees >= 0.0 && degrees < 360.0) return degrees;
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped >= 360.0 ? 0.0 : wrapped;  // -1e-17 + 360 rounds up to 360
}

}  // namespace vbrick
