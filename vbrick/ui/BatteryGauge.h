#pragma once

#include <QWidget>

namespace vbrick {

// The battery's charge as a row of bars, full ones green, the last one red when it runs low.
class BatteryGauge : public QWidget {
    Q_OBJECT

public:
    explicit BatteryGauge(QWidget* parent = nullptr);

    void setBars(int bars);

    QSize sizeHint() const override { return {74, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int bars_ = -1;
};

}  // namespace vbrick
