#pragma once

#include <QByteArray>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ole/Component.h"

// What a proxy tells its host about the control it stands for.
struct ControlData {
    QUuid classId;
    QUuid eventIid;
    std::vector<DispId> eventDispIds;  // event slot i serves event eventDispIds[i]
    // Where the proxy's event slots lie: delivers an event to slot i.
    std::function<void(std::size_t slot, const std::vector<Variant>& args)> eventSlots;
};

// A window that hosts controls handles the keys they pass on as keys of its own.
class OleInPlaceFrame {
public:
    virtual ~OleInPlaceFrame() = default;
    virtual void translateAccelerator(QKeyEvent& key) = 0;
};

// Hosts one component on a window. The component is created when the host is built, keeps its
// stored state until the window's controls get their windows, and is then activated in place.
class TOleControl : public QWidget, private OleControlSite {
    Q_OBJECT
    // The component's persisted state as hexadecimal bytes, kept in the window's description.
    Q_PROPERTY(QString storedState READ storedStateHex WRITE setStoredStateHex)

public:
    explicit TOleControl(QWidget* parent);
    ~TOleControl() override;

    QString storedStateHex() const;
    void setStoredStateHex(const QString& hex);

    // Gives the component its window: called for every control before a window is first shown.
    void createWindowHandle();
    static void createWindowHandles(QWidget* window);

protected:
    // Asks the proxy to describe the control; called once, before the component is created.
    virtual void initControlData(ControlData& control) = 0;
    // Creates the component; a proxy calls this at the end of its constructor.
    void createControl();
    // The component's interface iid; throws "Interface not supported" when it offers none.
    std::shared_ptr<IDispatch> controlInterface(const QUuid& iid);

private:
    QWidget* widget() override { return this; }
    // Hands the key to the window this control lies on, when that window hosts controls.
    void translateAccelerator(QKeyEvent& key) override;
    void routeEvent(DispId event, const std::vector<Variant>& args) const;
    void ensureStateLoaded();

    ControlData data_;
    std::unique_ptr<OleObject> object_;
    QByteArray storedState_;
    bool stateLoaded_ = false;
    bool windowCreated_ = false;
};
