#include "world/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vbrick {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The share of full speed at each power, worked out once rather than divided out for each wheel
// every millisecond.
constexpr std::array<double, spirit::kMaxPower + 1> kPowerShares = [] {
    std::array<double, spirit::kMaxPower + 1> shares{};
    for (int power = 0; power <= spirit::kMaxPower; ++power) {
        shares[static_cast<std::size_t>(power)] = power / static_cast<double>(spirit::kMaxPower);
    }
    return shares;
}();

double signedShare(const MotorState& motor) {
    if (!motor.on) return 0.0;
    const double share =
        kPowerShares[static_cast<std::size_t>(std::clamp(motor.power, 0, spirit::kMaxPower))];
    return motor.forward ? share : -share;
}

// wheelSpeed() for the step, which calls it twice a millisecond: inlined there.
inline double speedOf(const MotorState& motor) {
    return signedShare(motor) * vehicle::kFullSpeedCmPerSecond;
}

// One step of a wheel's lag, taking the given share of the way to the target. A speed within a
// hair of its target snaps to it, so that a vehicle at rest stays exactly where it is.
double followed(double speed, double target, double share) {
    // What the sum below gives for a wheel at its target, without working it out.
    if (speed == target) return target;
    const double next = speed + (target - speed) * share;
    return std::abs(next - target) < 1e-6 ? target : next;
}

QPointF unitVector(double degrees) {
    const double radians = degrees * kRadiansPerDegree;
    return {std::cos(radians), std::sin(radians)};
}

// Turns a unit vector by the small angle of one step. Rotating the heading's vector this way,
// rather than taking a sine and cosine every step, keeps long simulations fast.
QPointF rotated(QPointF vector, double radians) {
    const double squared = radians * radians;
    const double cosine = 1.0 - squared / 2.0 + squared * squared / 24.0;
    const double sine = radians * (1.0 - squared / 6.0);
    return {vector.x() * cosine - vector.y() * sine, vector.x() * sine + vector.y() * cosine};
}

// Sensor 0 to 2 of a vehicle at position facing ahead (a unit vector).
QPointF spotOf(QPointF position, QPointF ahead, int sensor) noexcept {
    const QPointF right(-ahead.y(), ahead.x());
    return position + ahead * vehicle::kSensorAheadCm +
           right * ((sensor - 1) * vehicle::kSensorSpacingCm);
}

QPointF sensorAt(QPointF position, QPointF ahead, int sensor) {
    if (sensor < 0 || sensor >= spirit::kSensorCount) {
        throw std::out_of_range("sensor index out of range");
    }
    return spotOf(position, ahead, sensor);
}

}  // namespace

double wheelSpeed(const MotorState& motor) {
    return speedOf(motor);
}

QPointF sensorPosition(const Pose& pose, int sensor) {
    return sensorAt(pose.position(), unitVector(pose.heading), sensor);
}

std::array<QPointF, spirit::kSensorCount> sensorPositions(const Pose& pose) noexcept {
    const QPointF ahead = unitVector(pose.heading);
    std::array<QPointF, spirit::kSensorCount> positions;
    for (int sensor = 0; sensor < spirit::kSensorCount; ++sensor) {
        positions[static_cast<std::size_t>(sensor)] = spotOf(pose.position(), ahead, sensor);
    }
    return positions;
}

QPointF Vehicle::sensorPosition(int sensor) const {
    return sensorAt(pose_.position(), ahead_, sensor);
}

void Vehicle::setPose(const Pose& pose) {
    pose_ = pose;
    ahead_ = unitVector(pose.heading);
}

void Vehicle::reset(const Pose& pose) {
    setPose(pose);
    left_ = 0.0;
    right_ = 0.0;
    turntable_ = 0.0;
}

void Vehicle::step(const Motors& motors) {
    constexpr double dtSeconds = vehicle::kStepSeconds;
    // The implicit share stays stable for any step.
    constexpr double share = dtSeconds / (vehicle::kWheelLagSeconds + dtSeconds);
    left_ = followed(left_, speedOf(motors[0]), share);
    right_ = followed(right_, speedOf(motors[2]), share);
    const double forward = (left_ + right_) / 2.0;
    const double turn = (left_ - right_) / vehicle::kWheelBaseCm;  // rad/s, clockwise on screen

    const double angle = turn * dtSeconds;
    if (forward != 0.0) {
        // Moving along the heading halfway through the step follows the arc closely.
        const QPointF along = angle == 0.0 ? ahead_ : rotated(ahead_, angle / 2.0);
        pose_.x += forward * along.x() * dtSeconds;
        pose_.y += forward * along.y() * dtSeconds;
    }
    if (angle != 0.0) {
        pose_.heading = normalizedDegrees(pose_.heading + angle * kDegreesPerRadian);
        ahead_ = rotated(ahead_, angle);
    }
    const double table = signedShare(motors[1]);
    if (table != 0.0) {
        turntable_ =
            normalizedDegrees(turntable_ + table * vehicle::kTurntableDegreesPerSecond * dtSeconds);
    }
}

}  // namespace vbrick
