/*
 * Maps a Qt key event to a virtual-key code: digits, letters and function keys go by range, other
 * keys through a table scan, and a key found nowhere gives 0.
 */
#include "vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <array>
#include <utility>

quint16 virtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return static_cast<quint16>(key);  // digits and letters share their codes
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // Both numberings run without gaps, so the offset from F1 carries over: F5 gives 0x70 + 4
        // = 0x74.
        return static_cast<quint16>(0x70 + (key - Qt::Key_F1));
    }
    // Two Qt keys may share a code: Return and Enter both give 0x0D.
    static const std::array<std::pair<int, quint16>, 18> named{{
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Backspace, 0x08},
        {Qt::Key_Tab, 0x09},
        {Qt::Key_Backtab, 0x09},
        {Qt::Key_Return, 0x0D},
        {Qt::Key_Enter, 0x0D},
        {Qt::Key_Shift, 0x10},
        {Qt::Key_Control, 0x11},
        {Qt::Key_Alt, 0x12},
        {Qt::Key_Escape, 0x1B},
        {Qt::Key_Space, 0x20},
        {Qt::Key_PageUp, 0x21},
        {Qt::Key_PageDown, 0x22},
        {Qt::Key_Home, 0x24},
        {Qt::Key_Delete, 0x2E},
    }};
    for (const auto& [qtKey, code] : named) {
        if (qtKey == key) return code;
    }
    return 0;
}

bool isArrowKey(quint16 key) {
    // Relies on the four arrow codes being consecutive, 0x25 to 0x28.
    return key >= VK_LEFT && key <= VK_DOWN;
}
