/*
 * Offers a widget's click as an accessibility action. Both the list of actions and doAction() ask
 * clicks() at the time of the call, so a subclass may change its answer while the widget lives. A
 * press turns into two posted mouse events, delivered in order by the event loop.
 */
#include "vcl/AccessibleClickable.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

AccessibleClickable::AccessibleClickable(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

QStringList AccessibleClickable::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (clicks()) names.prepend(pressAction());
    return names;
}

void AccessibleClickable::doAction(const QString& actionName) {
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // A widget that does not click may still act on a press of the mouse alone.
    if (!clicks()) return;
    QWidget* target = widget();
    const QPoint centre = target->rect().center();
    const QPointF inWindow = target->mapTo(target->window(), centre);
    const QPointF onScreen = target->mapToGlobal(centre);
    // The event queue takes ownership of a posted event, so both must come from new and must not
    // be deleted here.
    QCoreApplication::postEvent(
        target, new QMouseEvent(QEvent::MouseButtonPress, centre, inWindow, onScreen,
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        target, new QMouseEvent(QEvent::MouseButtonRelease, centre, inWindow, onScreen,
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}
