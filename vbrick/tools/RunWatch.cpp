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

void RunWatch::writeCsv(const QString& path) {
    csv_ = std::make_unique<QFile>(path);
    const QByteArray header =
        "ms,x_cm,y_cm,heading_deg,motor0,motor1,motor2,sensor0,sensor1,sensor2\n";
    if (!csv_->open(QIODevice::WriteOnly | QIODevice::Truncate) || csv_->write(header) < 0) {
        throw spirit::ReadableError(
            QStringLiteral("Die CSV-Datei „%1“ lässt sich nicht schreiben: %2")
                .arg(path, csv_->errorString())
                .toStdString());
    }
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
    const QByteArray line = (row.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
    if (csv_->write(line) != line.size()) {
        throw spirit::ReadableError(
            QStringLiteral("Die CSV-Datei „%1“ lässt sich nicht schreiben: %2")
                .arg(csv_->fileName(), csv_->errorString())
                .toStdString());
    }
}

}  // namespace vbrick
