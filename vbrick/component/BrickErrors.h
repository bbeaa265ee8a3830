#pragma once

#include <QString>

#include "ole/Exceptions.h"

namespace vbrick {

// The component's name as its errors carry it.
inline const QString kComponentSource = QStringLiteral("Virtueller Baustein");

// The code of every error the brick itself reports.
inline constexpr HResult kBrickErrorCode = hresult::fromBits(0x80040201);

// Throws EOleException with the brick's German description, as a caller of the component sees it.
[[noreturn]] void throwComponentError(const QString& description);

}  // namespace vbrick
