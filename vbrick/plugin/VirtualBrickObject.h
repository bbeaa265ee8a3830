#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "component/BrickDispatch.h"
#include "component/Journal.h"
#include "component/StoredState.h"
#include "component/VirtualBrick.h"
#include "ole/Component.h"
#include "ui/BrickFace.h"
#include "ui/BrickPresentation.h"
#include "world/SceneChoice.h"

namespace vbrick {

struct VirtualBrickOptions {
    static constexpr std::uint32_t kDefaultSeed = 1;

    SceneChoice scene = BuiltInScene::Arena;
    std::uint32_t seed = kDefaultSeed;
    // The speed at the start in quarters of the wall clock's pace, one of BrickClock::kSpeeds.
    int speed = BrickClock::kRealTime;
    // Tests that only drive the brick leave its window and sound out.
    bool presented = true;

    // The defaults, with the seed taken from KIWA_BRICK_SEED, the speed from KIWA_BRICK_SPEED
    // (a factor as BrickClock::factorText() writes it) and the scene from KIWA_BRICK_SCENE (a
    // built-in scene's name or a scene file, see SceneChoice::named) when they are set; throws
    // spirit::ReadableError with a German message when one is not a number, not a speed the
    // brick has, or no scene it can use. A scene file is read here, so that one the brick cannot
    // use stops the start as a wrong seed does, rather than failing once the brick is needed.
    static VirtualBrickOptions fromEnvironment();
};

// The virtual brick as a component: serves the brick-control dispatch interface on its own
// simulated brick, shows its face on the host's window and keeps the journal that
// KIWA_BRICK_JOURNAL names.
//
// Built from options, the brick itself (its scene's floor decoded, the floor's light map worked
// out) is made when it is first needed, at the latest once the host's window is on the screen:
// the host's first frame need not wait for it. What can fail at the start (the options, the
// journal, the stored state, the sound file) still fails before the host's window shows.
class VirtualBrickObject : public OleObject {
public:
    explicit VirtualBrickObject(const VirtualBrickOptions& options);
    VirtualBrickObject(Scene scene, std::uint32_t seed, bool presented = true);
    ~VirtualBrickObject() override;

    std::shared_ptr<IDispatch> queryDispatch(const QUuid& iid) override;
    bool invisibleAtRunTime() const override { return false; }
    void loadState(const QByteArray& state) override;
    // Shows the face in the site, opens the brick window beside the host's window, with the keys
    // it does not use going to the site, and starts the brick clock.
    void activateInPlace(OleControlSite& site) override;
    void advise(const QUuid& eventIid, EventSink sink) override;

    // Both make the brick first if it is not made yet.
    VirtualBrick& brick();
    BrickDispatch& dispatch();
    // Null until the object is activated.
    BrickFace* face() const { return face_; }

private:
    VirtualBrickObject(std::uint32_t seed, int speed, bool presented);
    void makeBrick(Scene scene);
    void present();

    SceneChoice scene_ = BuiltInScene::Arena;  // what the brick is made on when first needed
    std::uint32_t seed_;
    int speed_;
    std::unique_ptr<VirtualBrick> brick_;
    std::shared_ptr<BrickDispatch> dispatch_;
    // What the host gives before the brick is made, until it is made.
    std::optional<BrickSettings> settings_;
    EventSink sink_;
    std::unique_ptr<Journal> journal_;
    OleControlSite* site_ = nullptr;
    QPointer<BrickFace> face_;
    bool presented_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<BrickPresentation> presentation_;
};

}  // namespace vbrick
