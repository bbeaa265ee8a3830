#pragma once

#include <QObject>
#include <functional>

// The event kinds a window's handlers are bound to. A handler is a plain function object; an
// empty one means the event has no handler.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TShiftState = Qt::KeyboardModifiers;

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent =
    std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(QObject* Sender, quint16& Key, TShiftState Shift)>;
using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;
