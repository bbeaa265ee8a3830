#include "RunWatch.h"

#include <QStringList>
#include <cmath>

#include "ReadableError.h"
#include "sim/Simulation.h"

namespace vbrick {

RunWatch::RunWatch(const Simulation& simulation)
    : simulation_(simulation),
      lastX_(simulation.world().pose().x),
      lastY_(simulation.world().pose().y) {}

RunWatch::~RunWatch() = default;

void RunWatch::writeCsv(const QString& path, FailureHandler onFailure) {
    csv_ = std::make_unique<OutputFile>(path, QStringLiteral("Die CSV-Datei"));
    csv_->write(QByteArray(kCsvHeader) + '\n');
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
    csv_.reset();
    csvFailed_(QString::fromUtf8(failure.what()));
}

void RunWatch::sample() {
    const Pose& pose = simulation_.world().pose();
    distanceCm_ += std::hypot(pose.x - lastX_, pose.y - lastY_);
    lastX_ = pose.x;
    lastY_ = pose.y;
    const bool pressed = simulation_.world().bumperPressed();
    if (pressed && !bumperWasPressed_) ++bumps_;
    bumperWasPressed_ = pressed;
    if (csv_) writeRow();
}

// A motor shows as its signed power when on (negative backwards), 0 when off.
void RunWatch::writeRow() {
    const Pose& pose = simulation_.world().pose();
    const Brick& brick = simulation_.engine().brick();
    QStringList row{QString::number(simulation_.nowMs()), QString::number(pose.x, 'f', 2),
                    QString::number(pose.y, 'f', 2), QString::number(pose.heading, 'f', 2)};
    for (const MotorState& motor : brick.motors()) {
        row << QString::number(motor.on ? (motor.forward ? motor.power : -motor.power) : 0);
    }
    for (const SensorState& sensor : brick.sensors()) row << QString::number(sensor.reading);
    try {
        csv_->write((row.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8());
    } catch (const spirit::ReadableError& error) {
        stopCsv(error);
    }
}

}  // namespace vbrick
