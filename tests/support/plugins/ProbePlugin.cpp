// A component plugin for tests: serves one test class whose every member answers 42.
#include <QObject>

#include "ole/Component.h"

namespace {
// Gives a plugin loader something recognisable to find: calls and property reads alike answer the
// 16-bit integer 42, whatever the member or arguments. The factory ignores the class id it is
// asked for and makes a new ProbeObject each time, which in turn makes a new dispatch per request.
// State, activation, events and property writes are accepted and dropped.
class ProbeDispatch : public IDispatch {
public:
    Variant invoke(DispId, const DispParams&) override { return Variant(std::int16_t{42}); }
    Variant getProperty(DispId) override { return Variant(std::int16_t{42}); }
    void putProperty(DispId, const Variant&) override {}
};

class ProbeObject : public OleObject {
public:
    std::shared_ptr<IDispatch> queryDispatch(const QUuid&) override {
        return std::make_shared<ProbeDispatch>();
    }
    bool invisibleAtRunTime() const override { return true; }
    void loadState(const QByteArray&) override {}
    void activateInPlace(OleControlSite&) override {}
    void advise(const QUuid&, EventSink) override {}
};
}  // namespace

class ProbePlugin : public QObject, public ComponentFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KIWA_COMPONENT_FACTORY_IID FILE "probe.json")
    Q_INTERFACES(ComponentFactory)

public:
    std::unique_ptr<OleObject> create(const QUuid&) override {
        return std::make_unique<ProbeObject>();
    }
};

#include "ProbePlugin.moc"
