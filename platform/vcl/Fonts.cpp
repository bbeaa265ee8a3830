/*
 * Maps a described family name onto the given font, changing family and stretch while size and
 * weight stay as passed.
 */
#include "vcl/Fonts.h"

QFont describedFont(QFont font, const QString& family) {
    if (family == QLatin1String("Arial")) {
        font.setFamily(QStringLiteral("Liberation Sans"));
        // Clears a stretch of 97 left by an earlier call.
        font.setStretch(QFont::Unstretched);
    } else if (family == QLatin1String("MS Sans Serif")) {
        font.setFamily(QStringLiteral("Liberation Sans"));
        font.setStretch(97);
    } else {
        font.setFamily(family);
    }
    return font;
}
