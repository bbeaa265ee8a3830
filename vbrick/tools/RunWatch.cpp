/*
 * Measures a run by sampling the simulation's pose and bumper: the distance adds up from sample to
 * sample, a new press of the bumper counts as a bump, and an open CSV gets a row. The constructor
 * takes the start position, so the first sample adds only what the vehicle has moved since. A CSV
 * that fails is dropped and told to its handler, and sampling goes on without it.
 */
#include "tools/RunWatch.h"

#include <QStringList>
#include <cmath>
#include <limits>
#include <numbers>

#include "ReadableError.h"
#include "sim/Simulation.h"
#include "world/Collision.h"
#include "world/Vehicle.h"

namespace vbrick {

namespace {

// Where the bumper touches: the point of the body's front in the direction away from which the
// vehicle gains the most room when it backs off. Against a wall that is the wall's normal, though
// the vehicle may have met it at a slant.
QPointF bumperContact(const Scene& scene, const Pose& pose) {
    constexpr double kStepDegrees = 1.0;
    constexpr double kBackOffCm = 2.0;
    const auto direction = [](double degrees) {
        const double radians = degrees * std::numbers::pi / 180.0;
        return QPointF(std::cos(radians), std::sin(radians));
    };
    // Below every finite room, so the first direction tried replaces it.
    double mostRoom = std::numeric_limits<double>::lowest();
    double towards = pose.heading;
    for (double offset = -vehicle::kBumperHalfAngleDegrees;
         offset <= vehicle::kBumperHalfAngleDegrees; offset += kStepDegrees) {
        const double room =
            clearance(scene, pose.position() - kBackOffCm * direction(pose.heading + offset));
        if (room > mostRoom) {
            mostRoom = room;
            towards = pose.heading + offset;
        }
    }
    return pose.position() + vehicle::kBodyRadiusCm * direction(towards);
}

}  // namespace

RunWatch::RunWatch(const Simulation& simulation)
    : simulation_(simulation),
      lastX_(simulation.world().pose().x),
      lastY_(simulation.world().pose().y) {}

RunWatch::~RunWatch() = default;

void RunWatch::writeCsv(const QString& path, CsvFormat format, FailureHandler onFailure) {
    csv_ = std::make_unique<OutputFile>(path, QStringLiteral("Die CSV-Datei"));
    csvFormat_ = format;
    csv_->write(csvHeader(format));
    csvFailed_ = std::move(onFailure);
}

void RunWatch::finishCsv() {
    if (!csv_) return;
    try {
        csv_->close();
        csv_.reset();
    } catch (const spirit::ReadableError& error) {
        stopCsv(error);
    }
}

void RunWatch::stopCsv(const spirit::ReadableError& failure) {
    // Dropped before the handler is called, so later samples write no row and the failure is told
    // once.
    csv_.reset();
    csvFailed_(QString::fromUtf8(failure.what()));
}

void RunWatch::sample() {
    const Pose& pose = simulation_.world().pose();
    // The straight line between two samples: 3 cm in x and 4 cm in y add 5 cm, and a curve counts
    // as its chords.
    distanceCm_ += std::hypot(pose.x - lastX_, pose.y - lastY_);
    lastX_ = pose.x;
    lastY_ = pose.y;
    const bool pressed = simulation_.world().bumperPressed();
    // The count rises only when the bumper goes from free to pressed, so a press held over many
    // samples is one bump. It goes on past kMaxBumpPoints, while the points stop there.
    if (pressed && !bumperWasPressed_ && ++bumps_ <= static_cast<qint64>(kMaxBumpPoints)) {
        bumpPoints_.push_back(bumperContact(simulation_.world().scene(), pose));
    }
    bumperWasPressed_ = pressed;
    if (csv_) writeRow();
}

// A motor shows as its signed power when on (negative backwards), 0 when off.
void RunWatch::writeRow() {
    const Pose& pose = simulation_.world().pose();
    const Brick& brick = simulation_.engine().brick();
    QStringList row{QString::number(simulation_.nowMs()), csvNumber(csvFormat_, pose.x, 2),
                    csvNumber(csvFormat_, pose.y, 2), csvNumber(csvFormat_, pose.heading, 2)};
    for (const MotorState& motor : brick.motors()) {
        // A motor on backwards with power 5 gives -5.
        row << QString::number(motor.on ? (motor.forward ? motor.power : -motor.power) : 0);
    }
    for (const SensorState& sensor : brick.sensors()) row << QString::number(sensor.reading);
    try {
        csv_->write(csvRow(csvFormat_, row));
    } catch (const spirit::ReadableError& error) {
        stopCsv(error);
    }
}

}  // namespace vbrick
