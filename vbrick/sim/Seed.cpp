/*
 * Reads a seed with surrounding white space ignored; text that toUInt refuses, such as empty or
 * "-1", throws and is quoted untrimmed.
 */
#include "sim/Seed.h"

#include "ReadableError.h"

namespace vbrick {

std::uint32_t parseSeed(const QString& text, const QString& givenBy) {
    bool ok = false;
    const uint seed = text.trimmed().toUInt(&ok);
    if (!ok) {
        throw spirit::ReadableError(
            QStringLiteral("%1: \"%2\" ist keine ganze Zahl von 0 bis 4294967295")
                .arg(givenBy, text)
                .toStdString());
    }
    return seed;
}

}  // namespace vbrick
