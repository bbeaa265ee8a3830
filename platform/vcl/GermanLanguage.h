#pragma once

#include <QString>

// The whole program speaks German, whatever the desktop's language: numbers with a decimal comma,
// and Qt's own dialogs (file choice, input, message buttons) in German. Call once, after the
// application object exists. Returns an empty text, or why Qt's dialogs stay in English.
QString useGerman();
