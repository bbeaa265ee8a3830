#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vbrick {

// Tells the user why something was refused, in a warning box titled "Virtueller Baustein".
// Tests and tools that must not block on a box redirect the warnings to a function of theirs.
class Warning {
public:
    using Sink = std::function<void(const QString& text)>;

    static void show(QWidget* parent, const QString& text);
    // Shows the warning once the event loop is back, not inside the call that found the problem:
    // that call finishes as if nothing had happened.
    static void showLater(const QString& text);
    // While a sink is set, warnings go to it instead of a box; an empty sink brings the box back.
    static void redirect(Sink sink);
};

}  // namespace vbrick
