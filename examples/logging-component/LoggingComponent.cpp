// An example brick-control component: it serves Kiwa's brick-control interface without any brick
// behind it. Every call is written to standard error, and to the file KIWA_EXAMPLE_LOG names, as
// "MotorsOn("02")"; every operation answers as a brick that is there and well would: true, a
// battery of 5, task definitions without errors. A component for real hardware starts from here
// and puts its link to the brick where this one writes its log.
#include <QFile>
#include <QObject>
#include <QUuid>
#include <cstdio>

#include "CallScript.h"
#include "SpiritOperations.h"
#include "ole/Component.h"

namespace {

class CallLog {
public:
    CallLog() {
        const QString path = qEnvironmentVariable("KIWA_EXAMPLE_LOG");
        if (path.isEmpty()) return;
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            throw EOleException(QStringLiteral("Das Protokoll %1 lässt sich nicht schreiben: %2")
                                    .arg(path, file_.errorString()),
                                kSpiritErrorCode, QStringLiteral("Beispielkomponente"));
        }
    }

    void write(const QString& line) {
        const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
        std::fputs(bytes.constData(), stderr);
        if (file_.isOpen()) {
            file_.write(bytes);
            file_.flush();
        }
    }

private:
    QFile file_;
};

class LoggingDispatch : public IDispatch {
public:
    explicit LoggingDispatch(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

    Variant invoke(DispId member, const DispParams& params) override {
        const SpiritOperationInfo* operation = findSpiritOperation(member);
        // An unknown member is what a dispatch interface reports for it.
        if (!operation) throw EOleSysError(hresult::MemberNotFound);
        if (params.count() != operation->arguments.size()) {
            throw EOleSysError(hresult::BadParamCount);
        }
        log_->write(spirit::callText(operation->name, params.toPositional()));
        switch (operation->answer) {
            case VarType::Bool:
                return Variant(true);
            case VarType::I2:
                return Variant(member == static_cast<DispId>(spirit::Op::BatteryLevel)
                                   ? std::int16_t{5}
                                   : std::int16_t{0});
            default:
                return Variant();
        }
    }

    // The three settings the host may read and write: ComPortNo, LinkType and PBrick.
    Variant getProperty(DispId property) override { return Variant(settings_.at(index(property))); }
    void putProperty(DispId property, const Variant& value) override {
        settings_.at(index(property)) = value.toInt16();
    }

private:
    static std::size_t index(DispId property) {
        if (property < DISPID_ComPortNo || property > DISPID_PBrick) {
            throw EOleSysError(hresult::MemberNotFound);
        }
        return static_cast<std::size_t>(property - DISPID_ComPortNo);
    }

    std::shared_ptr<CallLog> log_;
    std::array<std::int16_t, 3> settings_{1, 0, 1};
};

class LoggingObject : public OleObject {
public:
    LoggingObject() : log_(std::make_shared<CallLog>()) {}

    std::shared_ptr<IDispatch> queryDispatch(const QUuid& iid) override {
        if (iid != DIID__DSpirit) return nullptr;
        return std::make_shared<LoggingDispatch>(log_);
    }
    // No window of its own: the host hands it the stored state at the first call.
    bool invisibleAtRunTime() const override { return true; }
    void loadState(const QByteArray& state) override {
        log_->write(QStringLiteral("# stored state: %1 bytes").arg(state.size()));
    }
    void activateInPlace(OleControlSite&) override {}
    // This component raises no events; one that does calls the sink with the event's number.
    void advise(const QUuid& eventIid, EventSink) override {
        if (eventIid != DIID__DSpiritEvents) throw EOleSysError(hresult::NoInterface);
    }

private:
    std::shared_ptr<CallLog> log_;
};

}  // namespace

class LoggingComponentPlugin : public QObject, public ComponentFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KIWA_COMPONENT_FACTORY_IID FILE "logging.json")
    Q_INTERFACES(ComponentFactory)

public:
    std::unique_ptr<OleObject> create(const QUuid&) override {
        return std::make_unique<LoggingObject>();
    }
};

#include "LoggingComponent.moc"
