#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "OutputFile.h"
#include "ReadableError.h"

namespace vbrick {

class Simulation;

// Follows a run every 10 ms of brick time: how far the vehicle drove, how often its bumper struck
// something, and, when asked, a CSV row of time, pose, motors and sensor readings for a
// spreadsheet. The CSV is written as the run goes, so a long run needs no memory for it.
class RunWatch {
public:
    using FailureHandler = std::function<void(const QString& message)>;
    static constexpr int kIntervalMs = 10;
    // The CSV's first line, which also tells a CSV of an earlier run.
    static constexpr char kCsvHeader[] =
        "ms,x_cm,y_cm,heading_deg,motor0,motor1,motor2,sensor0,sensor1,sensor2";

    explicit RunWatch(const Simulation& simulation);
    ~RunWatch();

    // Writes the CSV to path, header first; throws spirit::ReadableError with a German message when
    // the file cannot be opened. A write that fails later ends the CSV and is told to onFailure
    // once; the run goes on.
    void writeCsv(const QString& path, FailureHandler onFailure);
    // Closes the CSV; a failure is told to the handler.
    void finishCsv();
    // Takes the state now: called every kIntervalMs of brick time, and once at the start.
    void sample();

    double distanceCm() const { return distanceCm_; }
    int bumps() const { return bumps_; }

private:
    void writeRow();
    void stopCsv(const spirit::ReadableError& failure);

    const Simulation& simulation_;
    std::unique_ptr<OutputFile> csv_;
    FailureHandler csvFailed_;
    double lastX_;
    double lastY_;
    double distanceCm_ = 0.0;
    bool bumperWasPressed_ = false;
    int bumps_ = 0;
};

}  // namespace vbrick
