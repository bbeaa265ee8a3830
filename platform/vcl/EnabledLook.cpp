/*
 * Copies the active brush of each colour role over the disabled one, once, from the palette the
 * container has at the call.
 */
#include "vcl/EnabledLook.h"

#include <QPalette>
#include <QWidget>

void keepEnabledLook(QWidget* container) {
    QPalette palette = container->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Disabled, colorRole, palette.brush(QPalette::Active, colorRole));
    }
    container->setPalette(palette);
}
