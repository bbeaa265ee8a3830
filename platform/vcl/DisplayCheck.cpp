#include "vcl/DisplayCheck.h"

#include <xcb/xcb.h>

#include <QtGlobal>
#include <cstring>

namespace {

QString unreachable(const QByteArray& display) {
    return QStringLiteral(
               "Kiwa erreicht den Bildschirm DISPLAY=%1 nicht: Kiwa in einer grafischen Sitzung "
               "starten oder DISPLAY auf einen laufenden Bildschirm setzen.")
        .arg(QString::fromLocal8Bit(display));
}

// Qt takes "-platform NAME" and "--platform NAME" from the command line.
std::optional<QByteArray> platformArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return QByteArray(argv[i + 1]);
        }
    }
    return std::nullopt;
}

// The connection's setup is the server's answer: no request after it, and closing waits for none.
bool xServerAnswers(const QByteArray& display) {
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

DisplayChoice chooseDisplay(const DisplayFacts& facts) {
    if (facts.chosenPlatform && !facts.chosenPlatform->startsWith("xcb")) return {};
    // Left to itself, Qt would take Wayland here.
    const bool waylandUnlessChosen = !facts.waylandDisplay.isEmpty() && !facts.chosenPlatform;
    if (facts.xDisplay.isEmpty()) {
        if (waylandUnlessChosen) return {};
        return {{},
                QStringLiteral("Kiwa braucht einen Bildschirm, aber DISPLAY ist nicht gesetzt: "
                               "Kiwa in einer grafischen Sitzung starten.")};
    }
    if (facts.xReachable()) return {waylandUnlessChosen ? "xcb" : QByteArray(), {}};
    // A Wayland session whose X server is gone still has Wayland itself.
    if (waylandUnlessChosen) return {};
    return {{}, unreachable(facts.xDisplay)};
}

DisplayFacts displayFacts(int argc, char** argv) {
    DisplayFacts facts;
    facts.chosenPlatform = platformArgument(argc, argv);
    if (!facts.chosenPlatform && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        facts.chosenPlatform = qgetenv("QT_QPA_PLATFORM");
    }
    facts.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    facts.xDisplay = qgetenv("DISPLAY");
    facts.xReachable = [display = facts.xDisplay] { return xServerAnswers(display); };
    return facts;
}

QString prepareDisplay(int argc, char** argv) {
    const DisplayChoice choice = chooseDisplay(displayFacts(argc, argv));
    if (!choice.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", choice.platform);
    return choice.problem;
}
