#pragma once

#include <QByteArray>
#include <QUuid>
#include <QtPlugin>
#include <functional>
#include <memory>
#include <vector>

#include "ole/Dispatch.h"

class QKeyEvent;
class QWidget;

// The place of a control on its container's window. The control fills widget(). Keys that the
// control's own windows receive but do not use go to the container, which handles them as keys
// of its own window: the container's keyboard keeps working while a window of the control holds
// the focus.
class OleControlSite {
public:
    virtual ~OleControlSite() = default;
    virtual QWidget* widget() = 0;
    // A key press or release that the control does not use.
    virtual void translateAccelerator(QKeyEvent& key) = 0;
};

// One instance of a component class, as a control host sees it.
class OleObject {
public:
    virtual ~OleObject() = default;

    // The dispatch interface the object offers under iid, or null when it offers none.
    virtual std::shared_ptr<IDispatch> queryDispatch(const QUuid& iid) = 0;

    // An object invisible at run time gets no window and is handed its state at first use.
    virtual bool invisibleAtRunTime() const = 0;

    // Takes the persisted state kept in the host window's description; throws when it is bad.
    virtual void loadState(const QByteArray& state) = 0;

    // Builds the object's window inside the site's widget, filling it; throws when that fails.
    // The site outlives the object's windows.
    virtual void activateInPlace(OleControlSite& site) = 0;

    // Events by number with positional arguments, for the event interface eventIid.
    using EventSink = std::function<void(DispId event, const std::vector<Variant>& args)>;
    virtual void advise(const QUuid& eventIid, EventSink sink) = 0;
};

// What a component plugin exports. Its metadata lists the class identifiers it serves:
// {"classIds": ["{...}"]}.
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;
    virtual std::unique_ptr<OleObject> create(const QUuid& classId) = 0;
};

#define KIWA_COMPONENT_FACTORY_IID "org.kiwa.ComponentFactory/2"
Q_DECLARE_INTERFACE(ComponentFactory, KIWA_COMPONENT_FACTORY_IID)
