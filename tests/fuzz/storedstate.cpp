// The stored-state block a host hands the virtual brick: any block is refused with the
// component's EOleException or read completely, so that writing what was read gives the block
// back byte for byte.
#include "component/StoredState.h"

#include <QByteArray>
#include <QtEndian>
#include <typeinfo>

#include "FuzzInput.h"
#include "SpiritOperations.h"
#include "component/BrickErrors.h"

namespace {

using vbrick::StoredState;

// The block as the component's host keeps it: version, extent, then the five settings words.
QByteArray written(const StoredState& state) {
    QByteArray block(StoredState::kSize, '\0');
    char* at = block.data();
    block[2] = 1;
    qToLittleEndian(state.widthHimetric, at + 4);
    qToLittleEndian(state.heightHimetric, at + 8);
    qToLittleEndian(state.settings.linkType, at + 12);
    qToLittleEndian(state.settings.comPortNo, at + 16);
    qToLittleEndian(state.settings.pBrick, at + 18);
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray block(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    StoredState state;
    try {
        state = StoredState::parse(block);
    } catch (const EOleException& error) {
        invariant(
            error.ErrorCode() == kSpiritErrorCode && error.Source() == vbrick::kComponentSource,
            "a refused block is the component's error");
        invariant(error.Message().startsWith(
                      QStringLiteral("Gespeicherter Zustand des virtuellen Bausteins: ")),
                  "a refused block says it is the stored state");
        return 0;
    } catch (const std::exception& error) {
        invariant(false, std::string("reading a block threw ") + typeid(error).name() + ": " +
                             error.what());
    }
    invariant(state.widthHimetric > 0 && state.heightHimetric > 0,
              "an accepted extent is positive");
    invariant(state.settings.linkType == vbrick::BrickSettings::kBuiltInLink,
              "an accepted block names the built-in link");
    invariant(written(state) == block, "an accepted block is written back byte for byte");
    return 0;
}
