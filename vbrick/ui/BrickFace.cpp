#include "ui/BrickFace.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include "vcl/AccessibleClickable.h"

namespace vbrick {

namespace {
const QColor kBody(250, 200, 20);
const QColor kOutline(120, 90, 0);
const QColor kDisplay(150, 165, 140);
const QColor kLightOn(0, 190, 0);
const QColor kLightFlash(190, 255, 150);
const QColor kLightOff(140, 140, 140);

// To a screen reader the face is a button, and its press is a click on the face.
QAccessibleInterface* accessibleFace(const QString&, QObject* object) {
    auto* face = qobject_cast<BrickFace*>(object);
    return face ? new AccessibleClickable(face, QAccessible::Button) : nullptr;
}
}  // namespace

BrickFace::BrickFace(bool switchedOn, QWidget* parent) : QWidget(parent), switchedOn_(switchedOn) {
    // Before anything a screen reader is told of: while one listens, Qt makes the face's
    // accessible at the first change, such as its name, and keeps it. Qt keeps a factory once,
    // however many faces install it.
    QAccessible::installFactory(accessibleFace);
    setObjectName(QStringLiteral("BrickFace"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(faceSize);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Virtueller Baustein: Klick öffnet das Bausteinfenster"));
    setAccessibleName(QStringLiteral("Virtueller Baustein"));
    flashTimer_.setSingleShot(true);
    flashTimer_.setInterval(kFlashMs);
    connect(&flashTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void BrickFace::showSwitchedOn(bool on) {
    if (on == switchedOn_) return;
    switchedOn_ = on;
    if (!on) flashTimer_.stop();
    update();
}

void BrickFace::flash() {
    if (!switchedOn_) return;
    flashTimer_.start();
    update();
}

QColor BrickFace::lightColor() const {
    if (!switchedOn_) return kLightOff;
    return flashTimer_.isActive() ? kLightFlash : kLightOn;
}

void BrickFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(kOutline);
    painter.setBrush(kBody);
    painter.drawRoundedRect(body, 4, 4);
    // Two rows of studs along the top, as on the real brick's lid.
    painter.setBrush(kBody.darker(115));
    for (int i = 0; i < 6; ++i) painter.drawEllipse(QRectF(6 + 8 * i, 2.5, 4, 4));
    painter.setBrush(kDisplay);
    painter.drawRect(QRectF(8, 9.5, 26, 12));
    painter.setBrush(lightColor());
    painter.drawEllipse(QRectF(40, 11, 9, 9));
}

void BrickFace::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void BrickFace::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) Q_EMIT clicked();
}

}  // namespace vbrick
