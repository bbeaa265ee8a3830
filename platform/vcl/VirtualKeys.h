#pragma once

#include <QtGlobal>

class QKeyEvent;

// Virtual-key codes of the keys the window's handlers look at.
inline constexpr quint16 VK_LEFT = 0x25;
inline constexpr quint16 VK_UP = 0x26;
inline constexpr quint16 VK_RIGHT = 0x27;
inline constexpr quint16 VK_DOWN = 0x28;

// The virtual-key code of a key event; 0 for a key that has none.
quint16 virtualKeyCode(const QKeyEvent& event);
bool isArrowKey(quint16 key);
