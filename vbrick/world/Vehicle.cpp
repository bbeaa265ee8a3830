/*
 * Turns motor states into the targets a vehicle's steps work from, and poses into the heading
 * vector and the sensor spots. Speeds and turntable steps both come from one signed share of full
 * power. Whatever changes the heading, the wheel speeds or the targets here also renews the values
 * kept from them, as step() only uses what was prepared before it.
 */
#include "world/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace vbrick {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// The share of full speed at each power, worked out once rather than divided out for each wheel
// every millisecond.
constexpr std::array<double, spirit::kMaxPower + 1> kPowerShares = [] {
    std::array<double, spirit::kMaxPower + 1> shares{};
    for (int power = 0; power <= spirit::kMaxPower; ++power) {
        shares[static_cast<std::size_t>(power)] = power / static_cast<double>(spirit::kMaxPower);
    }
    return shares;
}();

// The clamp keeps the table index in range: power 9 backward counts as 7 and gives -1.0.
double signedShare(const MotorState& motor) {
    if (!motor.on) return 0.0;
    const double share =
        kPowerShares[static_cast<std::size_t>(std::clamp(motor.power, 0, spirit::kMaxPower))];
    return motor.forward ? share : -share;
}

QPointF unitVector(double degrees) {
    const double radians = degrees * kRadiansPerDegree;
    return {std::cos(radians), std::sin(radians)};
}

}  // namespace

double wheelSpeed(const MotorState& motor) {
    return signedShare(motor) * vehicle::kFullSpeedCmPerSecond;
}

QPointF sensorPosition(const Pose& pose, int sensor) {
    return vehicle::checkedSensorSpot(pose.position(), unitVector(pose.heading), sensor);
}

std::array<QPointF, spirit::kSensorCount> sensorPositions(const Pose& pose) noexcept {
    const QPointF ahead = unitVector(pose.heading);
    std::array<QPointF, spirit::kSensorCount> positions;
    for (int sensor = 0; sensor < spirit::kSensorCount; ++sensor) {
        positions[static_cast<std::size_t>(sensor)] =
            vehicle::sensorSpot(pose.position(), ahead, sensor);
    }
    return positions;
}

// The prepared step stays valid, as it depends on wheel speeds and targets, not on the pose.
void Vehicle::setPose(const Pose& pose) {
    pose_ = pose;
    ahead_ = unitVector(pose.heading);
}

void Vehicle::reset(const Pose& pose) {
    setPose(pose);
    left_ = 0.0;
    right_ = 0.0;
    turntable_ = 0.0;
    // Without this the next step would bring back the old wheel speeds from next_. The motor
    // targets stay, so a motor still on spins its wheel up again from 0.
    prepareNextStep();
}

void Vehicle::drive(const Motors& motors) {
    leftTarget_ = wheelSpeed(motors[0]);
    rightTarget_ = wheelSpeed(motors[2]);
    // The turntable has no lag: full power gives 180 * 0.001 = 0.18 degrees a step at once.
    tableStep_ =
        signedShare(motors[1]) * vehicle::kTurntableDegreesPerSecond * vehicle::kStepSeconds;
    prepareNextStep();
}

}  // namespace vbrick
