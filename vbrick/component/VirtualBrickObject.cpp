#include "component/VirtualBrickObject.h"

#include <QHBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "ReadableError.h"
#include "SpiritOperations.h"
#include "component/JournalKeeper.h"
#include "component/StoredState.h"
#include "ole/Exceptions.h"
#include "sim/Seed.h"
#include "ui/Warning.h"

namespace vbrick {

VirtualBrickOptions VirtualBrickOptions::fromEnvironment() {
    VirtualBrickOptions options;
    const QString seed = qEnvironmentVariable("KIWA_BRICK_SEED");
    if (!seed.isEmpty()) options.seed = parseSeed(seed, QStringLiteral("KIWA_BRICK_SEED"));
    const QString speed = qEnvironmentVariable("KIWA_BRICK_SPEED");
    if (!speed.isEmpty()) {
        bool ok = false;
        options.speed = speed.trimmed().toInt(&ok);
        const auto& speeds = BrickClock::kSpeeds;
        if (!ok || std::find(speeds.begin(), speeds.end(), options.speed) == speeds.end()) {
            throw spirit::ReadableError(
                QStringLiteral("KIWA_BRICK_SPEED: \"%1\" ist keine Geschwindigkeit des Bausteins "
                               "(erlaubt sind 0 für Pause, 1, 2, 5 und 10)")
                    .arg(speed)
                    .toStdString());
        }
    }
    return options;
}

VirtualBrickObject::VirtualBrickObject(const VirtualBrickOptions& options)
    : VirtualBrickObject(loadBuiltInScene(options.scene), options.seed, options.presented) {
    brick_->clock().setSpeed(options.speed);
}

VirtualBrickObject::VirtualBrickObject(Scene scene, std::uint32_t seed, bool presented)
    : brick_(std::make_unique<VirtualBrick>(std::move(scene), seed)),
      dispatch_(std::make_shared<BrickDispatch>(brick_->simulation())),
      journal_(Journal::fromEnvironment()),
      presented_(presented) {
    if (journal_) {
        journal_->setFailureHandler(&Warning::showLater);
        keepJournal(*journal_, *brick_, *dispatch_);
    }
    // The brick window flips the switch too; the face follows it, whoever flips it.
    BrickCallbacks switchWatch;
    switchWatch.switchedOnChanged = [this](bool on) {
        if (face_) face_->showSwitchedOn(on);
    };
    brick_->addListener(std::move(switchWatch));
    // A call to a resting brick happens at its own moment, and what it starts moves at once.
    dispatch_->setBeforeEachCall([this] { brick_->clock().catchUp(); });
    dispatch_->addCallObserver([this](const ReceivedCall&) {
        brick_->clock().catchUp();
        if (face_) face_->flash();
        if (presentation_) presentation_->callReceived();
    });
}

// The face asks this object's brick for its state, so it goes with the object, even when its
// site lives on. The brick lives in its host's process: when the host lets it go, it is switched
// off, which halts a running program, and the journal still records that.
VirtualBrickObject::~VirtualBrickObject() {
    delete face_.data();
    brick_->simulation().engine().setSwitchedOn(false);
}

std::shared_ptr<IDispatch> VirtualBrickObject::queryDispatch(const QUuid& iid) {
    if (iid != DIID__DSpirit) return nullptr;
    return dispatch_;
}

void VirtualBrickObject::loadState(const QByteArray& state) {
    dispatch_->setSettings(StoredState::parse(state).settings);
}

void VirtualBrickObject::activateInPlace(QWidget* site) {
    auto* face = new BrickFace(brick_->simulation().engine().switchedOn(), site);
    if (!site->layout()) new QHBoxLayout(site);
    site->layout()->addWidget(face);
    if (presented_) {
        presentation_ = std::make_unique<BrickPresentation>(*brick_);
        presentation_->openBeside(site);
        QObject::connect(face, &BrickFace::clicked, face,
                         [this] { presentation_->bringToFront(); });
    }
    face_ = face;
    brick_->clock().start();
}

void VirtualBrickObject::advise(const QUuid& eventIid, EventSink sink) {
    if (eventIid != DIID__DSpiritEvents) throw EOleSysError(hresult::NoInterface);
    dispatch_->setEventSink(std::move(sink));
}

}  // namespace vbrick
