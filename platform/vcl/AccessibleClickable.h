#pragma once

#include <QAccessibleWidget>

// A widget that acts on a left click, as a screen reader sees it: its press action clicks it.
// The click is a left button press and release at the widget's centre, posted to the widget as a
// click of the mouse reaches it, so it acts only where and as that click would: a disabled widget
// ignores it, the focus stays where it is, and an error of what it runs is reported as a click's
// is. Posted, the press returns to the screen reader at once, even when the click opens a
// message box.
class AccessibleClickable : public QAccessibleWidget {
public:
    AccessibleClickable(QWidget* widget, QAccessible::Role role);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

protected:
    // Whether the widget acts on a click at all; one that does not has no press action.
    virtual bool clicks() const { return true; }
};
