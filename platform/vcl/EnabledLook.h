#pragma once

class QWidget;

// A disabled container passes no input to its controls, yet each control draws itself by its
// own enabled state: the container's disabled colours are made the active ones.
void keepEnabledLook(QWidget* container);
