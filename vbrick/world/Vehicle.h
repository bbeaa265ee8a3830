#pragma once

#include <QPointF>
#include <array>
#include <numbers>

#include "engine/MotorState.h"
#include "world/Pose.h"

namespace vbrick {

// Geometry and calibration of the two-wheeled vehicle. The fixed point is the turn on the spot:
// at full power, one wheel forward and one backward, a quarter turn takes 1.1 s, so a program
// that drives 2.0 s and turns 1.1 s, four times, draws a square. The wheel base then fixes the
// wheel speed (v = omega * base / 2): about 10 cm/s at full power, a 20 cm square side.
namespace vehicle {
inline constexpr double kQuarterTurnSeconds = 1.1;
inline constexpr double kWheelBaseCm = 14.0;
inline constexpr double kSpinDegreesPerSecond = 90.0 / kQuarterTurnSeconds;
inline constexpr double kFullSpeedCmPerSecond =
    kSpinDegreesPerSecond * std::numbers::pi / 180.0 * kWheelBaseCm / 2.0;
// Wheels follow their motors with a lag, as geared motors under load do: they spin up and coast
// down with this time constant, yet cover exactly the ground and angle of the time the motor ran.
// The coasting carries a turn a little past the sensor reading that ends it, as on a real floor.
inline constexpr double kWheelLagSeconds = 0.05;
inline constexpr double kTurntableDegreesPerSecond = 180.0;
// The vehicle moves in steps of one brick millisecond.
inline constexpr double kStepSeconds = 0.001;

// The body is a disc around the axle midpoint, so turning on the spot never collides.
inline constexpr double kBodyRadiusCm = 9.0;
// The bumper covers the front of the body, this far to either side of the heading.
inline constexpr double kBumperHalfAngleDegrees = 60.0;
// The three light sensors sit in a row across the front; the outer two are twice this apart.
inline constexpr double kSensorAheadCm = 8.0;
inline constexpr double kSensorSpacingCm = 2.5;
}  // namespace vehicle

// Signed speed in cm/s a wheel settles at: proportional to the power (clamped to 0..7), 0 when off.
double wheelSpeed(const MotorState& motor);

// Where light sensor 0 (front left), 1 (front centre) or 2 (front right) looks at the floor.
QPointF sensorPosition(const Pose& pose, int sensor);
// All three, for painting, which must not throw.
std::array<QPointF, spirit::kSensorCount> sensorPositions(const Pose& pose) noexcept;

// Differential-drive kinematics, free of any floor: the world decides what blocks the way.
class Vehicle {
public:
    explicit Vehicle(const Pose& pose = {}) { reset(pose); }

    const Pose& pose() const { return pose_; }
    // Moves or turns the vehicle; its wheels keep turning as they were.
    void setPose(const Pose& pose);
    void setPosition(QPointF positionCm) {
        pose_.x = positionCm.x();
        pose_.y = positionCm.y();
    }
    // Puts the vehicle down at pose, standing still, the turntable at 0.
    void reset(const Pose& pose);

    // The same as the free function, for the vehicle's own pose.
    QPointF sensorPosition(int sensor) const;

    // Angle of the turntable driven by motor 1, clockwise from the heading, in [0, 360).
    double turntableDegrees() const { return turntable_; }

    // One step of kStepSeconds.
    void step(const Motors& motors);
    // Both wheels have stopped turning, coasting included.
    bool standsStill() const { return left_ == 0.0 && right_ == 0.0; }

private:
    Pose pose_;
    QPointF ahead_;      // unit vector along the heading
    double left_ = 0.0;  // wheel speeds in cm/s
    double right_ = 0.0;
    double turntable_ = 0.0;
};

}  // namespace vbrick
