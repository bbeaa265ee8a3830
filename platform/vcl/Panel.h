#pragma once

#include <QWidget>

// A container with a raised bevel one pixel wide and no caption.
class TPanel : public QWidget {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
