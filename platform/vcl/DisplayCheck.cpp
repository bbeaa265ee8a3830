#include "DisplayCheck.h"

#include <QByteArray>
#include <QtGlobal>

// X11's headers define macros that Qt's headers must not see: they come last.
#include <X11/Xlib.h>

QString displayProblem() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        if (platform.isEmpty() && !qgetenv("WAYLAND_DISPLAY").isEmpty()) return {};
        return QStringLiteral(
            "Kiwa braucht einen Bildschirm, aber DISPLAY ist nicht gesetzt: Kiwa in einer "
            "grafischen Sitzung starten.");
    }
    Display* connection = XOpenDisplay(display.constData());
    if (connection) {
        XCloseDisplay(connection);
        return {};
    }
    return QStringLiteral(
               "Kiwa erreicht den Bildschirm DISPLAY=%1 nicht: Kiwa in einer grafischen Sitzung "
               "starten oder DISPLAY auf einen laufenden Bildschirm setzen.")
        .arg(QString::fromLocal8Bit(display));
}
