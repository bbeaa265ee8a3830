#pragma once

#include <QString>

#include "SpiritOperations.h"

namespace vbrick {

// The component's name as its errors carry it.
inline const QString kComponentSource = QStringLiteral("Virtueller Baustein");

// Throws EOleException with the brick's German description, as a caller of the component sees it.
[[noreturn]] void throwComponentError(const QString& description);

}  // namespace vbrick
