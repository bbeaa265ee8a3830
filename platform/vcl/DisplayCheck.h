#pragma once

#include <QString>

// Whether the program can open its windows: Qt aborts the program when it finds no display, so
// this is asked before the application object is made. Returns what is wrong, in one line, or
// an empty text when a display can be reached or another platform than X11 is chosen.
QString displayProblem();
