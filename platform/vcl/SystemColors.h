#pragma once

#include <QColor>

// The system colours the windows are described with, at their classic desktop values.
namespace syscolor {
inline QColor btnFace() {
    return {240, 240, 240};
}
inline QColor btnShadow() {
    return {160, 160, 160};
}
inline QColor btnHighlight() {
    return {255, 255, 255};
}
inline QColor activeCaption() {
    return {153, 180, 209};
}
inline QColor window() {
    return {255, 255, 255};
}
inline QColor windowText() {
    return {0, 0, 0};
}
}  // namespace syscolor
