#pragma once

#include <QByteArray>
#include <cstdint>

namespace vbrick {

// The component's own settings, read and written as its properties ComPortNo, LinkType and
// PBrick. The defaults are those of Kiwa's window.
struct BrickSettings {
    // The only link there is: the built-in virtual brick.
    static constexpr std::int16_t kBuiltInLink = 0;

    std::int16_t linkType = kBuiltInLink;
    std::int16_t comPortNo = 1;
    std::int16_t pBrick = 1;

    bool operator==(const BrickSettings&) const = default;
};

// The 22-byte block a host keeps for the component: a version, the control's extent in HIMETRIC
// and the settings, all little-endian.
struct StoredState {
    static constexpr int kSize = 22;

    std::int32_t widthHimetric = 0;
    std::int32_t heightHimetric = 0;
    BrickSettings settings;

    // Throws EOleException with a German description when the block is not one this component
    // wrote: another size or version, a link other than the built-in one, or reserved bits set.
    static StoredState parse(const QByteArray& block);
};

}  // namespace vbrick
