/*
 * Turns the block a host kept back into a StoredState, or throws with the reason. parse checks the
 * size first, since the reads after it rely on fixed offsets and do no bounds checks of their own,
 * then the version, the extent and the settings.
 */
#include "component/StoredState.h"

#include <QtEndian>

#include "component/BrickErrors.h"

namespace vbrick {

namespace {
constexpr char kVersion[] = {0x00, 0x00, 0x01, 0x00};
constexpr int kVersionSize = 4;
constexpr int kExtentOffset = 4;
constexpr int kSettingsOffset = 12;

[[noreturn]] void reject(const QString& why) {
    throwComponentError(
        QStringLiteral("Gespeicherter Zustand des virtuellen Bausteins: %1").arg(why));
}

// Index counts 16-bit words from byte 12: index 2 is read at byte 16, and the last one, 4, at
// bytes 20 and 21, which ends the 22-byte block.
std::int16_t wordAt(const QByteArray& block, int index) {
    return qFromLittleEndian<std::int16_t>(block.constData() + kSettingsOffset + 2 * index);
}
}  // namespace

StoredState StoredState::parse(const QByteArray& block) {
    if (block.size() != kSize) {
        reject(QStringLiteral("%1 Bytes statt %2").arg(block.size()).arg(kSize));
    }
    if (block.left(kVersionSize) != QByteArray(kVersion, kVersionSize)) {
        reject(QStringLiteral("unbekannte Version %1 (erwartet 00 00 01 00)")
                   .arg(QString::fromLatin1(block.left(kVersionSize).toHex(' ').toUpper())));
    }
    StoredState state;
    state.widthHimetric = qFromLittleEndian<std::int32_t>(block.constData() + kExtentOffset);
    state.heightHimetric = qFromLittleEndian<std::int32_t>(block.constData() + kExtentOffset + 4);
    if (state.widthHimetric <= 0 || state.heightHimetric <= 0) {
        reject(QStringLiteral("ungültige Größe %1 x %2")
                   .arg(state.widthHimetric)
                   .arg(state.heightHimetric));
    }
    state.settings.linkType = wordAt(block, 0);
    state.settings.comPortNo = wordAt(block, 2);
    state.settings.pBrick = wordAt(block, 3);
    if (state.settings.linkType != BrickSettings::kBuiltInLink) {
        reject(QStringLiteral("Verbindungsart %1 gibt es nicht (nur 0, der eingebaute "
                              "virtuelle Baustein)")
                   .arg(state.settings.linkType));
    }
    // Words 1 and 4 have no field in BrickSettings, so a value there is refused rather than
    // silently lost.
    if (wordAt(block, 1) != 0 || wordAt(block, 4) != 0) {
        reject(QStringLiteral("reservierte Werte sind nicht 0"));
    }
    return state;
}

}  // namespace vbrick
