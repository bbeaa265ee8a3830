#pragma once

#include <QFont>
#include <QString>

// The font named in a window description, or its free stand-in: "Arial" becomes Liberation Sans,
// which has its metrics, and "MS Sans Serif" a slightly narrowed Liberation Sans, so that
// word-wrapped captions break where their blanks put the break.
QFont describedFont(QFont font, const QString& family);
