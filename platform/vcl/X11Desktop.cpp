#include "X11Desktop.h"

#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <thread>

// X11's headers define macros (Bool, Status, None) that Qt's headers must not see: they come last.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace x11desktop {
namespace {

using namespace std::chrono_literals;
// Window managers answer within a few milliseconds; without one nothing is waited for at all.
constexpr auto kFrameAnswerTimeout = 300ms;
constexpr auto kFramePollInterval = 2ms;

Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The property's four 32-bit values, when it has them.
std::optional<QMargins> readExtents(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL,
                                          &type, &format, &count, &remaining, &data);
    std::optional<QMargins> extents;
    if (status == Success && type == XA_CARDINAL && format == 32 && count == 4) {
        // Xlib hands 32-bit values as longs.
        const auto* values = reinterpret_cast<const long*>(data);
        extents = QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                           static_cast<int>(values[1]), static_cast<int>(values[3]));
    }
    if (data) XFree(data);
    return extents;
}

bool windowManagerSupports(Display* display, Atom feature) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &remaining, &data);
    bool found = false;
    if (status == Success && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == feature;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

void reportHeldKeysWithOneRelease() {
    if (Display* display = x11Display()) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(display, True, &supported);
    }
}

std::optional<QMargins> frameExtentsBeforeMapping(QWindow& window) {
    Display* display = x11Display();
    if (!display) return std::nullopt;
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    if (!windowManagerSupports(display, request)) return std::nullopt;

    const auto id = static_cast<Window>(window.winId());
    XEvent message = {};
    message.xclient.type = ClientMessage;
    message.xclient.window = id;
    message.xclient.message_type = request;
    message.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);

    // Qt reads this connection's events on a thread of its own, so the answer is polled, not
    // waited for as an event.
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto margins = readExtents(display, id, extents)) return margins;
        std::this_thread::sleep_for(kFramePollInterval);
    }
    return std::nullopt;
}

}  // namespace x11desktop
