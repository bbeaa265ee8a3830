#include "component/BrickErrors.h"

namespace vbrick {

void throwComponentError(const QString& description) {
    throw EOleException(description, kBrickErrorCode, kComponentSource);
}

}  // namespace vbrick
