/*
 * Plays the component's side of a conversation that a test writes in advance. The creator makes a
 * ScriptedObject, which hands out a ScriptedDispatch; both share one ComponentScript with the
 * test, so the test can set answers and read records while the host holds the component. A call is
 * recorded first and then answered from the script.
 */
#include "ScriptedComponent.h"

#include <QWidget>
#include <stdexcept>

#include "CallScript.h"
#include "SpiritOperations.h"
#include "ole/ComponentRegistry.h"
#include "ole/Exceptions.h"

QString RecordedCall::text() const {
    // An id missing from the operation table still gets a readable text: member 7 would appear as
    // #7.
    const SpiritOperationInfo* op = findSpiritOperation(member);
    return spirit::callText(op ? op->name : QStringLiteral("#%1").arg(member), args);
}

void ComponentScript::answerNext(DispId member, const Variant& value) {
    next_[member].push_back([value] { return value; });
}

void ComponentScript::failNext(DispId member, std::function<void()> thrower) {
    // The empty Variant is the answer only if thrower returns without throwing.
    next_[member].push_back([thrower] {
        thrower();
        return Variant();
    });
}

void ComponentScript::answerAlways(DispId member, const Variant& value) {
    always_[member] = value;
}

QStringList ComponentScript::callTexts() const {
    QStringList texts;
    for (const auto& call : calls) texts << call.text();
    return texts;
}

Variant ComponentScript::answer(DispId member) {
    // Queued responses go first, in the order they were added, then the standing answer, then a
    // default.
    if (auto queued = next_.find(member); queued != next_.end() && !queued->second.empty()) {
        // The response leaves the queue before it runs, so one that throws is used up as well and
        // the following call moves on.
        auto respond = std::move(queued->second.front());
        queued->second.pop_front();
        return respond();
    }
    if (auto standing = always_.find(member); standing != always_.end()) return standing->second;
    const SpiritOperationInfo* op = findSpiritOperation(member);
    // Without a script, operations that answer an I2 give 0; other members, unknown ids included,
    // give true.
    if (op && op->answer == VarType::I2) return Variant(std::int16_t{0});
    return Variant(true);
}

namespace {
class ScriptedDispatch : public IDispatch {
public:
    explicit ScriptedDispatch(std::shared_ptr<ComponentScript> script)
        : script_(std::move(script)) {}

    Variant invoke(DispId member, const DispParams& params) override {
        // Recording before answering keeps a call in the list even when its answer throws.
        script_->calls.push_back({member, params.toPositional()});
        return script_->answer(member);
    }
    // Reading a property that was never put adds an empty Variant under its id.
    Variant getProperty(DispId property) override { return script_->properties[property]; }
    void putProperty(DispId property, const Variant& value) override {
        script_->properties[property] = value;
    }

private:
    std::shared_ptr<ComponentScript> script_;
};

class ScriptedObject : public OleObject {
public:
    explicit ScriptedObject(std::shared_ptr<ComponentScript> script) : script_(std::move(script)) {}

    std::shared_ptr<IDispatch> queryDispatch(const QUuid&) override {
        ++script_->interfaceRequests;
        if (!script_->offersInterface) return nullptr;
        auto dispatch = std::make_shared<ScriptedDispatch>(script_);
        // The script keeps only a weak reference, so it can show whether the host has let go of
        // the dispatch without keeping it alive.
        script_->handedOut = dispatch;
        return dispatch;
    }
    bool invisibleAtRunTime() const override { return script_->invisibleAtRunTime; }
    void loadState(const QByteArray& state) override {
        if (script_->failLoad) throw EOleSysError(hresult::Fail);
        script_->loadedState = state;
    }
    void activateInPlace(OleControlSite& site) override {
        if (!script_->activationFailure.isEmpty()) {
            throw std::runtime_error(script_->activationFailure.toStdString());
        }
        script_->site = &site;
    }
    void advise(const QUuid&, EventSink sink) override { script_->events = std::move(sink); }

private:
    std::shared_ptr<ComponentScript> script_;
};
}  // namespace

ComponentRegistry::Creator scriptedComponent(std::shared_ptr<ComponentScript> script) {
    return [script] { return std::make_unique<ScriptedObject>(script); };
}

ScriptedComponentRegistration::ScriptedComponentRegistration(
    const QUuid& classId, std::shared_ptr<ComponentScript> script)
    : classId_(classId) {
    ComponentRegistry::instance().registerClass(classId, scriptedComponent(std::move(script)));
}

ScriptedComponentRegistration::~ScriptedComponentRegistration() {
    ComponentRegistry::instance().unregisterClass(classId_);
}
