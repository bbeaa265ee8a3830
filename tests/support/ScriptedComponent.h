#pragma once

#include <QStringList>
#include <QUuid>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ole/Component.h"
#include "ole/ComponentRegistry.h"

// A brick-control component for tests: records every call with its arguments and answers or
// throws each call as the test says.
struct RecordedCall {
    DispId member;
    std::vector<Variant> args;  // in the caller's order
    QString text() const;       // e.g. MotorsOn("02"), as the operation table names it
};

class ComponentScript {
public:
    // The next call of member answers value, or throws error; later calls answer as before.
    void answerNext(DispId member, const Variant& value);
    void failNext(DispId member, std::function<void()> thrower);
    // Every call of member answers value from now on.
    void answerAlways(DispId member, const Variant& value);

    QStringList callTexts() const;
    void clearCalls() { calls.clear(); }

    std::vector<RecordedCall> calls;
    int interfaceRequests = 0;
    bool offersInterface = true;
    bool invisibleAtRunTime = false;
    bool failLoad = false;
    // What the component says when it cannot show itself; empty when it can.
    QString activationFailure;
    std::optional<QByteArray> loadedState;
    std::map<DispId, Variant> properties;
    OleObject::EventSink events;     // set when the host advises
    OleControlSite* site = nullptr;  // set when the host activates the component
    std::weak_ptr<IDispatch> handedOut;

    Variant answer(DispId member);

private:
    std::map<DispId, std::deque<std::function<Variant()>>> next_;
    std::map<DispId, Variant> always_;
};

// The test class identifier under which proxy tests create the scripted component.
inline const QUuid kScriptedClassId{QStringLiteral("{5C0B2E7A-0000-4000-8000-00000000C0DE}")};

// Registers the scripted component under classId, driven by script; undone on destruction.
// Makes the scripted component that answers as script says.
ComponentRegistry::Creator scriptedComponent(std::shared_ptr<ComponentScript> script);

class ScriptedComponentRegistration {
public:
    ScriptedComponentRegistration(const QUuid& classId, std::shared_ptr<ComponentScript> script);
    ~ScriptedComponentRegistration();

private:
    QUuid classId_;
};
