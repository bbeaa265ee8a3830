#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// What the desktop offers the program, as far as choosing Qt's platform goes.
struct DisplayFacts {
    // The platform the user chose (QT_QPA_PLATFORM or a -platform argument), if any.
    std::optional<QByteArray> chosenPlatform;
    QByteArray waylandDisplay;
    QByteArray xDisplay;
    // Whether an X server answers at xDisplay; asked only when the answer matters.
    std::function<bool()> xReachable;
};

struct DisplayChoice {
    // The platform to run on when the program must choose it; empty: Qt's own choice.
    QByteArray platform;
    // What keeps the program from opening its windows, in one line; empty when nothing does.
    QString problem;
};

// Kiwa places its windows, which only X11 lets a program do: on a Wayland session that also
// runs an X server (XWayland, as most desktops do), Kiwa runs on the X server unless the user
// chose a platform. Without an X server it runs on Wayland itself.
DisplayChoice chooseDisplay(const DisplayFacts& facts);

// The facts of this process: its environment, its arguments and the X server.
DisplayFacts displayFacts(int argc, char** argv);

// Chooses the platform for the application object about to be made (Qt aborts the program when
// it finds no display, so this comes first). Returns what is wrong, in one line, or an empty
// text when the program can open its windows.
QString prepareDisplay(int argc, char** argv);
