#pragma once

#include <exception>
#include <utility>

// Runs an event's handler, if it has one. An error the handler raises ends it there: the
// application reports it as its message loop reports any handler's error, and the event goes no
// further (the answer is false). Caught here, the error never unwinds through Qt's delivery of
// the event, which is not made for exceptions and would leak the event's copies.
void reportHandlerError(const std::exception& error);

template <class Handler, class... Args>
bool fire(const Handler& handler, Args&&... args) {
    if (!handler) return true;
    try {
        handler(std::forward<Args>(args)...);
        return true;
    } catch (const std::exception& error) {
        reportHandlerError(error);
        return false;
    }
}
