#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include "ui/ChartAxes.h"
#include "ui/ChartHistory.h"
#include "ui/ReadingsPicture.h"

namespace vbrick {

class BrickEngine;

// A running chart of the last 20 seconds of brick time: each sensor's reading against the
// threshold 45 between dark and bright, and below it each motor's state: a band while it runs,
// coloured by its direction, as high as its power.
class SensorChart : public QWidget {
    Q_OBJECT

public:
    explicit SensorChart(const BrickEngine& engine, QWidget* parent = nullptr);

    // Takes a sample when brick time moved on; answers whether it did.
    bool refresh();

    // Where there is room, high enough to tell a reading's steps of a few percent apart.
    QSize sizeHint() const override { return {640, 300}; }
    QSize minimumSizeHint() const override { return {240, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Areas {
        QRect readings;
        QRect motors;
    };
    Areas areas() const;
    void paintBackground(QPainter& painter, const Areas& parts) const;
    void paintMotors(QPainter& painter, const QRect& area, const ChartTimeAxis& axis) const;
    void paintMotorLegend(QPainter& painter, QPoint baseline) const;
    double xOf(std::int64_t ms, const QRect& area, const ChartTimeAxis& axis) const;
    // Room on the left for the scale and the motors' names.
    static int labelWidthOf(const QFont& font);

    const BrickEngine& engine_;
    ChartHistory history_;
    QElapsedTimer sincePaint_;
    int labelWidth_;
    QPixmap background_;
    ReadingsPicture readings_;
    bool unpainted_ = false;
};

}  // namespace vbrick
