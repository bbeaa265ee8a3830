/*
 * Gives each component error the same code and source name.
 */
#include "component/BrickErrors.h"

namespace vbrick {

void throwComponentError(const QString& description) {
    throw EOleException(description, kSpiritErrorCode, kComponentSource);
}

}  // namespace vbrick
