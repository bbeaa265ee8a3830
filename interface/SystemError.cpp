#include "SystemError.h"

#include <cstring>

namespace spirit {

QString systemErrorText(int errorNumber) {
    char buffer[256] = {};
    // The GNU strerror_r returns the text, which may or may not lie in the buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

}  // namespace spirit
