/*
 * Takes a component from creation to activation: the proxy describes it, it is created and its
 * events are wired, its stored state is loaded once, and it is activated in the window. Activation
 * and the first interface request both load the state, whichever comes first, so a stored state
 * set later no longer reaches the component.
 */
#include "ole/OleControl.h"

#include <QHBoxLayout>
#include <algorithm>

#include "ole/ComponentRegistry.h"
#include "ole/Exceptions.h"

TOleControl::TOleControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

TOleControl::~TOleControl() = default;

QString TOleControl::storedStateHex() const {
    return QString::fromLatin1(storedState_.toHex(' ').toUpper());
}

void TOleControl::setStoredStateHex(const QString& hex) {
    // fromHex() skips characters that are not hex digits, so the spaces storedStateHex() writes
    // between bytes do no harm.
    storedState_ = QByteArray::fromHex(hex.toLatin1());
}

void TOleControl::createControl() {
    initControlData(data_);
    object_ = ComponentRegistry::instance().create(data_.classId);
    object_->advise(data_.eventIid, [this](DispId event, const std::vector<Variant>& args) {
        routeEvent(event, args);
    });
}

void TOleControl::routeEvent(DispId event, const std::vector<Variant>& args) const {
    const auto& ids = data_.eventDispIds;
    // The id's position in eventDispIds is the slot number: with ids {5, 9}, event 9 goes to slot
    // 1. An event that is not listed is dropped.
    const auto found = std::find(ids.begin(), ids.end(), event);
    if (found == ids.end() || !data_.eventSlots) return;
    data_.eventSlots(static_cast<std::size_t>(found - ids.begin()), args);
}

void TOleControl::ensureStateLoaded() {
    if (stateLoaded_) return;
    object_->loadState(storedState_);
    // Set only after loadState() returns, so a load that throws is tried again on the next call.
    stateLoaded_ = true;
}

void TOleControl::createWindowHandle() {
    if (windowCreated_) return;
    // Set before activation, so a later call does nothing even if this one throws.
    windowCreated_ = true;
    // Such a component gets no layout and no activation; its state waits for the first
    // controlInterface() call.
    if (object_->invisibleAtRunTime()) {
        hide();
        return;
    }
    ensureStateLoaded();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    try {
        object_->activateInPlace(*this);
    } catch (const std::exception& error) {
        throw EOleError(QStringLiteral("OLE control activation failed: %1")
                            .arg(QString::fromUtf8(error.what())));
    }
}

void TOleControl::translateAccelerator(QKeyEvent& key) {
    if (auto* frame = dynamic_cast<OleInPlaceFrame*>(window())) frame->translateAccelerator(key);
}

void TOleControl::createWindowHandles(QWidget* window) {
    for (auto* control : window->findChildren<TOleControl*>()) control->createWindowHandle();
}

std::shared_ptr<IDispatch> TOleControl::controlInterface(const QUuid& iid) {
    ensureStateLoaded();
    auto found = object_->queryDispatch(iid);
    if (!found) throw EOleSysError(hresult::NoInterface);
    return found;
}
