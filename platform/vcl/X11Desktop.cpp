#include "vcl/X11Desktop.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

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

// The values of a window's 32-bit property of the given type (Xlib hands them as longs); empty
// when the window has none.
std::vector<long> propertyValues(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 4096, False, type,
                                          &actualType, &format, &count, &remaining, &data);
    std::vector<long> values;
    if (status == Success && actualType == type && format == 32) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
}

std::optional<QMargins> readExtents(Display* display, Window window, Atom property) {
    const std::vector<long> v = propertyValues(display, window, property, XA_CARDINAL);
    if (v.size() != 4) return std::nullopt;
    // The property lists left, right, top, bottom.
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

bool windowManagerSupports(Display* display, Atom feature) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const std::vector<long> atoms =
        propertyValues(display, DefaultRootWindow(display), supported, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(feature)) != atoms.end();
}

// Sends the window manager the request to set the window's _NET_FRAME_EXTENTS; false when it
// does not take such requests.
bool requestFrameExtents(Display* display, QWindow& window) {
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    if (!windowManagerSupports(display, request)) return false;
    XEvent message = {};
    message.xclient.type = ClientMessage;
    message.xclient.window = static_cast<Window>(window.winId());
    message.xclient.message_type = request;
    message.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);
    return true;
}

}  // namespace

void reportHeldKeysWithOneRelease() {
    if (Display* display = x11Display()) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(display, True, &supported);
    }
}

bool onX11() {
    return x11Display() != nullptr;
}

void askFrameExtents(QWindow& window) {
    Display* display = x11Display();
    if (!display || !requestFrameExtents(display, window)) return;
    // Xlib keeps the atoms it has asked for: reading the answer then takes one round trip.
    XInternAtom(display, "_NET_FRAME_EXTENTS", False);
}

std::optional<QMargins> frameExtentsBeforeMapping(QWindow& window) {
    Display* display = x11Display();
    if (!display) return std::nullopt;
    const auto id = static_cast<Window>(window.winId());
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const qreal ratio = window.devicePixelRatio();
    const auto logical = [ratio](const QMargins& margins) {
        return QMargins(qRound(margins.left() / ratio), qRound(margins.top() / ratio),
                        qRound(margins.right() / ratio), qRound(margins.bottom() / ratio));
    };
    if (const auto told = readExtents(display, id, extents)) return logical(*told);
    if (!requestFrameExtents(display, window)) return std::nullopt;

    // Qt reads this connection's events on a thread of its own, so the answer is polled, not
    // waited for as an event.
    const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto margins = readExtents(display, id, extents)) return logical(*margins);
        std::this_thread::sleep_for(kFramePollInterval);
    }
    return std::nullopt;
}

}  // namespace x11desktop
