#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ReadableError.h"
#include "tools/CsvFormat.h"
#include "tools/OutputFile.h"

namespace vbrick {

class Simulation;

// Follows a run every 10 ms of brick time: how far the vehicle drove, where its bumper struck
// something, and, when asked, a CSV row of time, pose, motors and sensor readings for a
// spreadsheet. The CSV is written as the run goes, so a long run needs no memory for it.
class RunWatch {
public:
    using FailureHandler = std::function<void(const QString& message)>;
    static constexpr int kIntervalMs = 10;

    explicit RunWatch(const Simulation& simulation);
    ~RunWatch();

    // Writes the CSV to path in the given form, header first; throws spirit::ReadableError with a
    // German message when the file cannot be opened. A write that fails later ends the CSV and is
    // told to onFailure once; the run goes on.
    void writeCsv(const QString& path, CsvFormat format, FailureHandler onFailure);
    // Closes the CSV; a failure is told to the handler.
    void finishCsv();
    // Takes the state now: called every kIntervalMs of brick time, and once at the start.
    void sample();

    double distanceCm() const { return distanceCm_; }
    qint64 bumps() const { return bumps_; }
    // Where the first kMaxBumpPoints bumps struck, in floor centimetres: the front of the
    // vehicle's body as the bumper was first pressed. A picture shows no more, and a program
    // that bumps for days keeps the runner's memory flat.
    static constexpr std::size_t kMaxBumpPoints = 1000;
    const std::vector<QPointF>& bumpPoints() const { return bumpPoints_; }

private:
    void writeRow();
    void stopCsv(const spirit::ReadableError& failure);

    const Simulation& simulation_;
    std::unique_ptr<OutputFile> csv_;
    CsvFormat csvFormat_ = CsvFormat::German;
    FailureHandler csvFailed_;
    double lastX_;
    double lastY_;
    double distanceCm_ = 0.0;
    bool bumperWasPressed_ = false;
    qint64 bumps_ = 0;
    std::vector<QPointF> bumpPoints_;
};

}  // namespace vbrick
