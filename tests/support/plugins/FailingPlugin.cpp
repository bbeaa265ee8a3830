// A brick-control component for start-up tests whose stored state never loads. Any call that
// reaches it anyway is appended to the file named by KIWA_TEST_CALLS.
#include <QFile>
#include <QObject>

#include "ole/Component.h"
#include "ole/Exceptions.h"

namespace {
// Loads as a plugin whose object is created normally but throws from loadState, whatever bytes it
// is given. It still hands out a dispatch, so a host that carries on after the failure leaves a
// trace: invoke appends the member id to the calls file and answers true. Property access leaves
// no trace there.
class RecordingDispatch : public IDispatch {
public:
    Variant invoke(DispId member, const DispParams&) override {
        QFile calls(QString::fromLocal8Bit(qgetenv("KIWA_TEST_CALLS")));
        // Opening for append on each call keeps earlier lines; member 5 adds the line "5". If the
        // file cannot be opened, the call still answers true.
        if (calls.open(QIODevice::Append)) calls.write(QByteArray::number(member) + '\n');
        return Variant(true);
    }
    Variant getProperty(DispId) override { return {}; }
    void putProperty(DispId, const Variant&) override {}
};

class FailingObject : public OleObject {
public:
    std::shared_ptr<IDispatch> queryDispatch(const QUuid&) override {
        return std::make_shared<RecordingDispatch>();
    }
    bool invisibleAtRunTime() const override { return false; }
    void loadState(const QByteArray&) override {
        throw EOleSysError(QStringLiteral("Gespeicherter Zustand unlesbar"), hresult::Fail);
    }
    void activateInPlace(OleControlSite&) override {}
    void advise(const QUuid&, EventSink) override {}
};
}  // namespace

class FailingPlugin : public QObject, public ComponentFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KIWA_COMPONENT_FACTORY_IID FILE "failing.json")
    Q_INTERFACES(ComponentFactory)

public:
    std::unique_ptr<OleObject> create(const QUuid&) override {
        return std::make_unique<FailingObject>();
    }
};

#include "FailingPlugin.moc"
