#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace vbrick {

// The component's face on its host's window: a small brick with a status light, green while
// switched on, lit up briefly on each call, grey while switched off. A click asks for the
// brick window.
class BrickFace : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize faceSize{57, 25};
    static constexpr int kFlashMs = 120;

    explicit BrickFace(bool switchedOn, QWidget* parent = nullptr);

    QSize sizeHint() const override { return faceSize; }

    // Lights the status light up for kFlashMs; nothing while switched off.
    void flash();
    void showSwitchedOn(bool on);
    // The status light's colour as it is painted now.
    QColor lightColor() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTimer flashTimer_;
    bool switchedOn_ = true;
    bool pressed_ = false;
};

}  // namespace vbrick
