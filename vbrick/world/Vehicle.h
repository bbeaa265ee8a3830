#pragma once

#include <QPointF>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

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

// Where sensor 0 to 2 of a vehicle at position facing ahead (a unit vector) looks. Inline, as a
// program may read a sensor every millisecond.
inline QPointF sensorSpot(QPointF position, QPointF ahead, int sensor) noexcept {
    const QPointF right(-ahead.y(), ahead.x());
    return position + ahead * kSensorAheadCm + right * ((sensor - 1) * kSensorSpacingCm);
}
// The same for a sensor number that may be wrong: throws std::out_of_range then.
inline QPointF checkedSensorSpot(QPointF position, QPointF ahead, int sensor) {
    if (sensor < 0 || sensor >= spirit::kSensorCount) {
        throw std::out_of_range("sensor index out of range");
    }
    return sensorSpot(position, ahead, sensor);
}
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
    QPointF sensorPosition(int sensor) const {
        return vehicle::checkedSensorSpot(pose_.position(), ahead_, sensor);
    }

    // Angle of the turntable driven by motor 1, clockwise from the heading, in [0, 360).
    double turntableDegrees() const { return turntable_; }

    // The motors from now on. What they ask of the wheels and the turntable only changes with
    // them, so it is worked out here rather than at every step.
    void drive(const Motors& motors);
    // One step of kStepSeconds with the motors last given to drive(). Inline, as the world takes
    // one every brick millisecond.
    void step();
    // One step of kStepSeconds with these motors from now on.
    void step(const Motors& motors) {
        drive(motors);
        step();
    }
    // Both wheels have stopped turning, coasting included.
    bool standsStill() const { return left_ == 0.0 && right_ == 0.0; }

private:
    static constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

    // What one step does with the wheels at these speeds: the way along the heading, and the
    // turn as a rotation of the heading's vector over the whole step and over its first half.
    struct StepMotion {
        double left = 0.0;
        double right = 0.0;
        double forward = 0.0;  // cm/s
        double angle = 0.0;    // radians, clockwise on screen
        double degrees = 0.0;
        double cosine = 1.0;
        double sine = 0.0;
        double halfCosine = 1.0;
        double halfSine = 0.0;
    };

    // One step of a wheel's lag, taking the given share of the way to the target. A speed within
    // a hair of its target snaps to it, so that a vehicle at rest stays exactly where it is.
    static double followed(double speed, double target, double share) {
        // What the sum below gives for a wheel at its target, without working it out.
        if (speed == target) return target;
        const double next = speed + (target - speed) * share;
        return std::abs(next - target) < 1e-6 ? target : next;
    }
    static QPointF rotated(QPointF vector, double cosine, double sine) {
        return {vector.x() * cosine - vector.y() * sine, vector.x() * sine + vector.y() * cosine};
    }
    // The next step's motion, from the wheels' speeds now and the motors' targets. Worked out a
    // step ahead, as it does not depend on where the vehicle is: its divisions then no longer
    // hold up the step that moves the vehicle, nor the sensor readings that follow it.
    void prepareNextStep();

    Pose pose_;
    QPointF ahead_;      // unit vector along the heading
    double left_ = 0.0;  // wheel speeds in cm/s
    double right_ = 0.0;
    double turntable_ = 0.0;
    // The speeds the motors drive the wheels at, and the turntable's degrees in a step.
    double leftTarget_ = 0.0;
    double rightTarget_ = 0.0;
    double tableStep_ = 0.0;
    StepMotion next_;
};

inline void Vehicle::prepareNextStep() {
    constexpr double dtSeconds = vehicle::kStepSeconds;
    // The implicit share stays stable for any step.
    constexpr double share = dtSeconds / (vehicle::kWheelLagSeconds + dtSeconds);
    StepMotion& next = next_;
    next.left = followed(left_, leftTarget_, share);
    next.right = followed(right_, rightTarget_, share);
    next.forward = (next.left + next.right) / 2.0;
    const double turn = (next.left - next.right) / vehicle::kWheelBaseCm;  // rad/s
    next.angle = turn * dtSeconds;
    if (next.angle == 0.0) return;  // the rest only serves a step that turns
    next.degrees = next.angle * kDegreesPerRadian;
    // The cosine and sine of the small angle by their series: rotating the heading's vector this
    // way, rather than taking a sine and cosine every step, keeps long simulations fast. The half
    // angle's series takes the whole angle's terms: squaring and dividing by powers of two are
    // exact, so (a / 2)^2 / 2 is a^2 / 8, (a / 2)^4 / 24 is (a^4 / 24) / 16 and (a / 2)^2 / 6 is
    // (a^2 / 6) / 4 to the last bit, and it costs no division.
    const double squared = next.angle * next.angle;
    const double fourthTerm = squared * squared / 24.0;
    const double sineTerm = squared / 6.0;
    next.cosine = 1.0 - squared / 2.0 + fourthTerm;
    next.sine = next.angle * (1.0 - sineTerm);
    next.halfCosine = 1.0 - squared / 8.0 + fourthTerm / 16.0;
    next.halfSine = next.angle / 2.0 * (1.0 - sineTerm / 4.0);
}

inline void Vehicle::step() {
    constexpr double dtSeconds = vehicle::kStepSeconds;
    const StepMotion& motion = next_;
    left_ = motion.left;
    right_ = motion.right;
    if (motion.forward != 0.0) {
        // Moving along the heading halfway through the step follows the arc closely.
        const QPointF along =
            motion.angle == 0.0 ? ahead_ : rotated(ahead_, motion.halfCosine, motion.halfSine);
        pose_.x += motion.forward * along.x() * dtSeconds;
        pose_.y += motion.forward * along.y() * dtSeconds;
    }
    if (motion.angle != 0.0) {
        pose_.heading = normalizedDegrees(pose_.heading + motion.degrees);
        ahead_ = rotated(ahead_, motion.cosine, motion.sine);
    }
    if (tableStep_ != 0.0) turntable_ = normalizedDegrees(turntable_ + tableStep_);
    prepareNextStep();
}

}  // namespace vbrick
