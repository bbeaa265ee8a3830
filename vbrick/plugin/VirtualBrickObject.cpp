#include "plugin/VirtualBrickObject.h"

#include <QHBoxLayout>
#include <stdexcept>
#include <utility>

#include "ReadableError.h"
#include "SpiritOperations.h"
#include "component/JournalKeeper.h"
#include "component/StoredState.h"
#include "ole/Exceptions.h"
#include "sim/Seed.h"
#include "ui/Warning.h"
#include "vcl/AfterExposure.h"

namespace vbrick {

VirtualBrickOptions VirtualBrickOptions::fromEnvironment() {
    VirtualBrickOptions options;
    const QString seed = qEnvironmentVariable("KIWA_BRICK_SEED");
    if (!seed.isEmpty()) options.seed = parseSeed(seed, QStringLiteral("KIWA_BRICK_SEED"));
    const QString speed = qEnvironmentVariable("KIWA_BRICK_SPEED");
    if (!speed.isEmpty()) {
        const std::optional<int> quarters = BrickClock::speedOfFactor(speed.trimmed());
        if (!quarters) {
            throw spirit::ReadableError(
                QStringLiteral("KIWA_BRICK_SPEED: \"%1\" ist keine Geschwindigkeit des Bausteins "
                               "(erlaubt sind %2)")
                    .arg(speed, BrickClock::allowedFactors())
                    .toStdString());
        }
        options.speed = *quarters;
    }
    const QString scene = qEnvironmentVariable("KIWA_BRICK_SCENE");
    if (!scene.isEmpty()) {
        options.scene = SceneChoice::named(scene, QStringLiteral("KIWA_BRICK_SCENE"));
    }
    return options;
}

VirtualBrickObject::VirtualBrickObject(const VirtualBrickOptions& options)
    : VirtualBrickObject(options.seed, options.speed, options.presented) {
    scene_ = options.scene;
}

VirtualBrickObject::VirtualBrickObject(Scene scene, std::uint32_t seed, bool presented)
    : VirtualBrickObject(seed, BrickClock::kRealTime, presented) {
    makeBrick(std::move(scene));
}

VirtualBrickObject::VirtualBrickObject(std::uint32_t seed, int speed, bool presented)
    : seed_(seed), speed_(speed), journal_(Journal::fromEnvironment()), presented_(presented) {
    if (journal_) journal_->setFailureHandler(&Warning::showLater);
}

// The face asks this object's brick for its state, so it goes with the object, even when its
// site lives on. The brick lives in its host's process: when the host lets it go, it is switched
// off, which halts a running program, and the journal still records that.
VirtualBrickObject::~VirtualBrickObject() {
    delete face_.data();
    if (brick_) brick_->simulation().engine().setSwitchedOn(false);
}

// Decoding the floor and working out its light map take longer than building the host's window.
VirtualBrick& VirtualBrickObject::brick() {
    if (!brick_) makeBrick(scene_.scene());
    return *brick_;
}

BrickDispatch& VirtualBrickObject::dispatch() {
    brick();
    return *dispatch_;
}

void VirtualBrickObject::makeBrick(Scene scene) {
    brick_ = std::make_unique<VirtualBrick>(std::move(scene), seed_);
    brick_->clock().setSpeed(speed_);
    dispatch_ = std::make_shared<BrickDispatch>(brick_->simulation());
    if (settings_) dispatch_->setSettings(*std::exchange(settings_, std::nullopt));
    if (sink_) dispatch_->setEventSink(std::exchange(sink_, nullptr));
    if (journal_) keepJournal(*journal_, *brick_, *dispatch_);
    // The brick window flips the switch too; the face follows it, whoever flips it.
    BrickCallbacks switchWatch;
    switchWatch.switchedOnChanged = [this](bool on) {
        if (face_) face_->showSwitchedOn(on);
    };
    brick_->addListener(std::move(switchWatch));
    // A call to a resting brick happens at its own moment, and what it starts moves at once.
    dispatch_->setBeforeEachCall([this] { brick_->clock().catchUp(); });
    dispatch_->addCallObserver([this](const ReceivedCall& call) {
        brick_->clock().catchUp();
        if (face_) face_->flash();
        if (presentation_) presentation_->callReceived(call);
    });
    if (face_) present();
}

std::shared_ptr<IDispatch> VirtualBrickObject::queryDispatch(const QUuid& iid) {
    if (iid != DIID__DSpirit) return nullptr;
    brick();
    return dispatch_;
}

void VirtualBrickObject::loadState(const QByteArray& state) {
    const BrickSettings settings = StoredState::parse(state).settings;
    if (dispatch_) {
        dispatch_->setSettings(settings);
    } else {
        settings_ = settings;
    }
}

// The sound file is opened here, so that one that cannot be written stops the host's start.
void VirtualBrickObject::activateInPlace(OleControlSite& site) {
    const bool on =
        brick_ ? brick_->simulation().engine().switchedOn() : BrickEngine::kSwitchedOnAtStart;
    QWidget* area = site.widget();
    auto* face = new BrickFace(on, area);
    if (!area->layout()) new QHBoxLayout(area);
    area->layout()->addWidget(face);
    site_ = &site;
    if (presented_) sound_ = std::make_unique<SoundPlayer>();
    face_ = face;
    if (brick_) {
        present();
    } else if (presented_) {
        afterExposure(area->window(), face, [this] { brick(); });
    } else {
        brick();
    }
}

// Once the brick is made and its face is in place: the window, the sounds and the clock.
void VirtualBrickObject::present() {
    if (presented_) {
        presentation_ = std::make_unique<BrickPresentation>(*brick_, *dispatch_, std::move(sound_));
        presentation_->openBeside(
            site_->widget(), [site = site_](QKeyEvent& key) { site->translateAccelerator(key); });
        QObject::connect(face_, &BrickFace::clicked, face_,
                         [this] { presentation_->bringToFront(); });
    }
    brick_->clock().start();
}

void VirtualBrickObject::advise(const QUuid& eventIid, EventSink sink) {
    if (eventIid != DIID__DSpiritEvents) throw EOleSysError(hresult::NoInterface);
    if (dispatch_) {
        dispatch_->setEventSink(std::move(sink));
    } else {
        sink_ = std::move(sink);
    }
}

}  // namespace vbrick
