#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

namespace vbrick {

class Simulation;

// Follows a run every 10 ms of brick time: how far the vehicle drove, how often its bumper struck
// something, and, when asked, a CSV row of time, pose, motors and sensor readings for a
// spreadsheet. The CSV is written as the run goes, so a long run needs no memory for it.
class RunWatch {
public:
    static constexpr int kIntervalMs = 10;

    explicit RunWatch(const Simulation& simulation);
    ~RunWatch();

    // Writes the CSV to path, header first; throws spirit::ReadableError with a German message when
    // the file cannot be written.
    void writeCsv(const QString& path);
    // Takes the state now: called every kIntervalMs of brick time, and once at the start.
    void sample();

    double distanceCm() const { return distanceCm_; }
    int bumps() const { return bumps_; }

private:
    void writeRow();

    const Simulation& simulation_;
    std::unique_ptr<QFile> csv_;
    double lastX_;
    double lastY_;
    double distanceCm_ = 0.0;
    bool bumperWasPressed_ = false;
    int bumps_ = 0;
};

}  // namespace vbrick
