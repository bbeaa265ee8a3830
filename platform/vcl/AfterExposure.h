#pragma once

#include <QWidget>
#include <functional>

// Runs work once, from the event loop, after window is exposed on the screen, so that the
// window's first frame need not wait for it; soon, when the window is exposed already. Nothing
// runs once context is gone.
void afterExposure(QWidget* window, QObject* context, std::function<void()> work);
