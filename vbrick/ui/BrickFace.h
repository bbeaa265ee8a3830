#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vbrick {

// The component's face on its host's window: a small brick with a status light, green while
// switched on, lit up briefly on each call, grey while switched off. A click asks for the
// brick window.
class BrickFace : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize faceSize{57, 25};
    static constexpr int kFlashMs = 120;
    // How often the face looks whether the brick is switched on.
    static constexpr int kSwitchPollMs = 100;

    // switchedOn tells whether the brick is on. The brick window flips the engine's switch
    // directly, so the face asks rather than waits to be told.
    BrickFace(std::function<bool()> switchedOn, QWidget* parent = nullptr);

    QSize sizeHint() const override { return faceSize; }

    // Lights the status light up for kFlashMs; nothing while switched off.
    void flash();
    // The status light's colour as it is painted now.
    QColor lightColor() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void lookAtSwitch();

    std::function<bool()> isSwitchedOn_;
    QTimer flashTimer_;
    QTimer switchPoll_;
    bool switchedOn_ = true;
    bool pressed_ = false;
};

}  // namespace vbrick
