// The brick control proxy: every operation reaches the component by its member number with its
// arguments in order and of their wire kinds, and its answer comes back converted.
#include <QtTest>
#include <functional>

#include "SPIRITLib_TLB.h"
#include "ScriptedComponent.h"
#include "ole/Apartment.h"
#include "ole/Exceptions.h"

using Operation = std::function<QVariant(TSpirit&)>;
// Both types travel through the data table as columns, so Qt's meta-type system is told of them
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Variant)

namespace {
// Writes each argument as its wire type and value, joined by commas, so that one string comparison
// covers count, order, kind and value at once. No arguments give an empty string;
// MotorsPower("012", 2, 4464) gives VT_BSTR "012", VT_I2 2, VT_I2 4464.
QString wireText(const std::vector<Variant>& args) {
    QStringList parts;
    for (const Variant& arg : args)
        parts << varTypeName(arg.type()) + QLatin1Char(' ') + arg.describe();
    return parts.join(QStringLiteral(", "));
}
}  // namespace

// The test and the registered component share one ComponentScript: a test puts answers or failures
// into it, works the TSpirit proxy, then reads from it which calls, properties or state arrived.
class tst_Spirit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before every test function and every data row, so the recorded calls start
    // from none each time; the check for exactly one call per row depends on that.
    void init() {
        script_ = std::make_shared<ComponentScript>();
        registration_ = std::make_unique<ScriptedComponentRegistration>(CLASS_Spirit, script_);
    }
    // The registration goes before the next init runs. Otherwise the assignment there would
    // construct the new registration for CLASS_Spirit while the old one still stood, and destroy
    // the old one afterwards.
    void cleanup() { registration_.reset(); }

    void operationReachesItsMember_data();
    void operationReachesItsMember();
    void tableNamesEveryOperationOnce();
    void interfaceIsAskedForOnce();
    void missingInterfaceFailsFirstOperation();
    void failuresSurface_data();
    void failuresSurface();
    void temporaryReferenceIsReleasedAfterAFailure();
    void eventsReachAssignedSlots();
    void propertiesTravelByNumber();
    void storedStateIsHandedOverAtActivation();
    void invisibleComponentGetsStateAtFirstOperation();
    void activationFailureKeepsTheComponentsReason();

private:
    // Declared first, so it is constructed before the script and the registration and destroyed
    // after them.
    OleApartment apartment_;
    std::shared_ptr<ComponentScript> script_;
    std::unique_ptr<ScriptedComponentRegistration> registration_;
};

void tst_Spirit::operationReachesItsMember_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<Variant>("answer");
    QTest::addColumn<QVariant>("expected");

    const Variant yes(true);
    const Variant no(false);
    // Streams one row in the order of the addColumn calls above, which QTest matches by position.
    // Member numbers and wire texts are written out here rather than taken from
    // spiritOperations(), so a wrong number in the proxy shows up as a difference.
    auto row = [](const char* name, Operation op, int member, const char* wire, Variant answer,
                  QVariant expected) {
        QTest::newRow(name) << op << member << QString::fromLatin1(wire) << answer << expected;
    };
    row(
        "TaskEnd", [](TSpirit& k) { return QVariant(k.TaskEnd()); }, 6, "",
        Variant(std::int16_t{0}), QVariant(short{0}));
    row(
        "TaskRun", [](TSpirit& k) { return QVariant(k.TaskRun(0)); }, 14, "VT_I2 0", yes, true);
    row(
        "TaskHalt", [](TSpirit& k) { return QVariant(k.TaskHalt(0)); }, 15, "VT_I2 0", no, false);
    row(
        "MotorsOn", [](TSpirit& k) { return QVariant(k.MotorsOn("02")); }, 17, "VT_BSTR \"02\"",
        yes, true);
    row(
        "MotorsOff", [](TSpirit& k) { return QVariant(k.MotorsOff("012")); }, 18, "VT_BSTR \"012\"",
        yes, true);
    row(
        "MotorsForward", [](TSpirit& k) { return QVariant(k.MotorsForward("0")); }, 19,
        "VT_BSTR \"0\"", yes, true);
    row(
        "MotorsBackward", [](TSpirit& k) { return QVariant(k.MotorsBackward("2")); }, 20,
        "VT_BSTR \"2\"", yes, true);
    // 70000 does not fit in 16 bits: 70000 - 65536 = 4464, so the cast leaves 4464, and that is
    // what must arrive as VT_I2.
    row(
        "MotorsPower low 16 bits",
        [](TSpirit& k) { return QVariant(k.MotorsPower("012", 2, static_cast<short>(70000))); }, 21,
        "VT_BSTR \"012\", VT_I2 2, VT_I2 4464", yes, true);
    row(
        "LinkOpen", [](TSpirit& k) { return QVariant(k.LinkOpen()); }, 22, "", yes, true);
    row(
        "SoundTone", [](TSpirit& k) { return QVariant(k.SoundTone(1397, 20)); }, 23,
        "VT_I2 1397, VT_I2 20", yes, true);
    row(
        "SoundPreset", [](TSpirit& k) { return QVariant(k.SoundPreset(5)); }, 24, "VT_I2 5", yes,
        true);
    // A negative value has to arrive as the signed -1, not as 65535.
    row(
        "VariableAssign negative", [](TSpirit& k) { return QVariant(k.VariableAssign(1, 2, -1)); },
        25, "VT_I2 1, VT_I2 2, VT_I2 -1", yes, true);
    row(
        "VariableAdd", [](TSpirit& k) { return QVariant(k.VariableAdd(1, 2, 1)); }, 27,
        "VT_I2 1, VT_I2 2, VT_I2 1", yes, true);
    row(
        "AuxiliarySetting", [](TSpirit& k) { return QVariant(k.AuxiliarySetting(2, 2)); }, 32,
        "VT_I2 2, VT_I2 2", yes, true);
    row(
        "BatteryLevel", [](TSpirit& k) { return QVariant(k.BatteryLevel()); }, 36, "",
        Variant(std::int16_t{-3}), QVariant(short{-3}));
    row(
        "ProbeC", [](TSpirit& k) { return QVariant(k.ProbeC()); }, 37, "", no, false);
    row(
        "EmergencyStop", [](TSpirit& k) { return QVariant(k.EmergencyStop()); }, 38, "", yes, true);
    row(
        "TaskBegin", [](TSpirit& k) { return QVariant(k.TaskBegin(0)); }, 39, "VT_I2 0", yes, true);
    row(
        "SensorKind", [](TSpirit& k) { return QVariant(k.SensorKind(0, 3)); }, 42,
        "VT_I2 0, VT_I2 3", yes, true);
    row(
        "SensorScaling", [](TSpirit& k) { return QVariant(k.SensorScaling(2, 4, 0)); }, 43,
        "VT_I2 2, VT_I2 4, VT_I2 0", yes, true);
    row(
        "MotorsFlip", [](TSpirit& k) { return QVariant(k.MotorsFlip("012")); }, 45,
        "VT_BSTR \"012\"", yes, true);
    row(
        "ProgramSlot", [](TSpirit& k) { return QVariant(k.ProgramSlot(4)); }, 48, "VT_I2 4", yes,
        true);
    row(
        "IfBlockElse", [](TSpirit& k) { return QVariant(k.IfBlockElse()); }, 51, "", yes, true);
    row(
        "IfBlockEnd", [](TSpirit& k) { return QVariant(k.IfBlockEnd()); }, 52, "", yes, true);
    row(
        "RepeatBlockEnd", [](TSpirit& k) { return QVariant(k.RepeatBlockEnd()); }, 53, "", yes,
        true);
    row(
        "WhileBlockEnd", [](TSpirit& k) { return QVariant(k.WhileBlockEnd()); }, 54, "", yes, true);
    row(
        "IfBlockBegin negative",
        [](TSpirit& k) { return QVariant(k.IfBlockBegin(0, 1, 2, 2, -1)); }, 55,
        "VT_I2 0, VT_I2 1, VT_I2 2, VT_I2 2, VT_I2 -1", yes, true);
    // The five arguments all differ, so any two of them swapped on the way would change the wire
    // text.
    row(
        "WhileBlockBegin", [](TSpirit& k) { return QVariant(k.WhileBlockBegin(9, 0, 1, 2, 45)); },
        56, "VT_I2 9, VT_I2 0, VT_I2 1, VT_I2 2, VT_I2 45", yes, true);
    row(
        "PauseFor", [](TSpirit& k) { return QVariant(k.PauseFor(2, 110)); }, 59,
        "VT_I2 2, VT_I2 110", yes, true);
    row(
        "RepeatBlockBegin", [](TSpirit& k) { return QVariant(k.RepeatBlockBegin(2, 0)); }, 60,
        "VT_I2 2, VT_I2 0", yes, true);
    row(
        "ProbeB", [](TSpirit& k) { return QVariant(k.ProbeB()); }, 77, "", yes, true);
    row(
        "ProbeA", [](TSpirit& k) { return QVariant(k.ProbeA()); }, 79, "", yes, true);
    row(
        "LinkClose", [](TSpirit& k) { return QVariant(k.LinkClose()); }, 85, "", no, false);
    // This row and the next answer a bool operation with a 16-bit number: 7 must become true and 0
    // false, and the result must still be a bool.
    row(
        "true from a 16-bit number", [](TSpirit& k) { return QVariant(k.ProbeA()); }, 79, "",
        Variant(std::int16_t{7}), true);
    row(
        "false from zero", [](TSpirit& k) { return QVariant(k.ProbeB()); }, 77, "",
        Variant(std::int16_t{0}), false);
}

void tst_Spirit::operationReachesItsMember() {
    QFETCH(Operation, operation);
    QFETCH(int, member);
    QFETCH(QString, wire);
    QFETCH(Variant, answer);
    QFETCH(QVariant, expected);

    TSpirit kiwa;
    script_->answerNext(member, answer);
    const QVariant result = operation(kiwa);

    QCOMPARE(script_->calls.size(), std::size_t{1});
    QCOMPARE(script_->calls[0].member, member);
    QCOMPARE(wireText(script_->calls[0].args), wire);
    QCOMPARE(result, expected);
    // QVariant compares numbers of different types by value, so a short 0 would equal false;
    // comparing the meta-types as well tells TaskEnd's number from a truth value.
    QCOMPARE(result.metaType(), expected.metaType());
}

// The set drops duplicates, so two entries sharing a number would leave 33 entries but 32 numbers.
// 33 is also how many different members the data rows above call.
void tst_Spirit::tableNamesEveryOperationOnce() {
    QSet<int> numbers;
    for (const auto& op : spiritOperations()) numbers.insert(op.number);
    QCOMPARE(spiritOperations().size(), std::size_t{33});
    QCOMPARE(numbers.size(), 33);
}

// The interface is fetched late and then kept: construction asks for nothing, the first operation
// asks once, and the five calls after it reuse the result, which makes six calls on one request.
void tst_Spirit::interfaceIsAskedForOnce() {
    TSpirit kiwa;
    QCOMPARE(script_->interfaceRequests, 0);
    for (int i = 0; i < 5; ++i) kiwa.MotorsOff("012");
    kiwa.BatteryLevel();
    QCOMPARE(script_->interfaceRequests, 1);
    QCOMPARE(script_->calls.size(), std::size_t{6});
}

// Since the interface is not fetched at construction, a component without it still yields a proxy;
// the error comes out of LinkOpen, before any call is recorded.
void tst_Spirit::missingInterfaceFailsFirstOperation() {
    script_->offersInterface = false;
    TSpirit kiwa;
    try {
        kiwa.LinkOpen();
        QFAIL("the operation went through without the interface");
    } catch (const EOleSysError& error) {
        QCOMPARE(error.Message(), QStringLiteral("Interface not supported"));
    }
    QVERIFY(script_->calls.empty());
}

// Each row holds a function that throws, not an exception object, so the concrete type survives:
// an EOleException stored as its base class would be sliced.
void tst_Spirit::failuresSurface_data() {
    QTest::addColumn<std::function<void()>>("thrower");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kind");
    QTest::newRow("component exception") << std::function<void()>([] {
        throw EOleException(QStringLiteral("Der Baustein antwortet nicht."), kSpiritErrorCode,
                            QStringLiteral("Brick"));
    }) << QStringLiteral("Der Baustein antwortet nicht.")
                                         << QStringLiteral("EOleException");
    QTest::newRow("member not found")
        << std::function<void()>([] { throw EOleSysError(hresult::MemberNotFound); })
        << QStringLiteral("Member not found") << QStringLiteral("EOleSysError");
    QTest::newRow("type mismatch")
        << std::function<void()>([] { throw EOleSysError(hresult::TypeMismatch); })
        << QStringLiteral("Type mismatch") << QStringLiteral("EOleSysError");
    QTest::newRow("bad parameter count")
        << std::function<void()>([] { throw EOleSysError(hresult::BadParamCount); })
        << QStringLiteral("Invalid number of parameters") << QStringLiteral("EOleSysError");
    QTest::newRow("unspecified failure")
        << std::function<void()>([] { throw EOleSysError(hresult::Fail); })
        << QStringLiteral("Unspecified error") << QStringLiteral("EOleSysError");
    QTest::newRow("code outside the table")
        << std::function<void()>([] { throw EOleSysError(hresult::fromBits(0x8004abcd)); })
        << QStringLiteral("OLE error 8004abcd") << QStringLiteral("EOleSysError");
}

void tst_Spirit::failuresSurface() {
    QFETCH(std::function<void()>, thrower);
    QFETCH(QString, message);
    QFETCH(QString, kind);
    TSpirit kiwa;
    // 24 is SoundPreset's member number, so the failure meets the one operation called below.
    script_->failNext(24, thrower);
    try {
        kiwa.SoundPreset(5);
        QFAIL("the failure did not surface");
    } catch (const EOleSysError& error) {
        QCOMPARE(error.Message(), message);
        // EOleException is caught by its base class here, so className() is what tells whether the
        // component's own error came through as itself.
        QCOMPARE(error.className(), kind);
    }
}

void tst_Spirit::temporaryReferenceIsReleasedAfterAFailure() {
    auto kiwa = std::make_unique<TSpirit>();
    kiwa->LinkOpen();
    // Measured after one successful operation, so the count already includes what the proxy keeps.
    // A failing call that did not release its temporary reference would leave the count higher
    // than this.
    const long held = script_->handedOut.use_count();
    script_->failNext(22, [] { throw EOleSysError(hresult::Fail); });
    QVERIFY_THROWS_EXCEPTION(EOleSysError, kiwa->LinkOpen());
    QCOMPARE(script_->handedOut.use_count(), held);
    // The proxy is on the heap so that it can be destroyed in mid-test; after that no strong
    // reference may be left to what was handed out.
    kiwa.reset();
    QVERIFY(script_->handedOut.expired());
}

void tst_Spirit::eventsReachAssignedSlots() {
    TSpirit kiwa;
    QVERIFY(script_->events);
    QList<QPair<short, short>> downloads;
    kiwa.OnDownloadDone = [&](QObject* sender, short error, short slot) {
        QCOMPARE(sender, &kiwa);
        downloads.append({error, slot});
    };
    script_->events(4, {Variant(std::int16_t{0}), Variant(std::int16_t{3})});
    // Events with no handler are dropped.
    script_->events(1, {Variant(std::int16_t{1}), Variant(std::int16_t{2})});
    // Sent once before the handler is assigned and once after it, which shows that a handler
    // assigned after construction takes effect without connecting again.
    script_->events(6, {Variant(std::int16_t{1}), Variant(QStringLiteral("Fehler"))});
    QString description;
    kiwa.OnAsyncronBrickError = [&](QObject*, short, const QString& text) { description = text; };
    script_->events(6, {Variant(std::int16_t{1}), Variant(QStringLiteral("Fehler"))});
    QCOMPARE(downloads, (QList<QPair<short, short>>{{0, 3}}));
    QCOMPARE(description, QStringLiteral("Fehler"));
}

void tst_Spirit::propertiesTravelByNumber() {
    TSpirit kiwa;
    kiwa.setComPortNo(2);
    kiwa.setLinkType(0);
    kiwa.setPBrick(1);
    // This value is read from the script under its DISPID, which checks the number and the 16-bit
    // kind; the other two come back through the proxy, which checks the getters.
    QCOMPARE(script_->properties[DISPID_ComPortNo], Variant(std::int16_t{2}));
    QCOMPARE(kiwa.PBrick(), short{1});
    QCOMPARE(kiwa.LinkType(), short{0});
}

void tst_Spirit::storedStateIsHandedOverAtActivation() {
    QWidget window;
    auto* kiwa = new TSpirit(&window);
    // Setting the state passes nothing on yet; the component has it once createWindowHandles
    // activates the control. The blanks in the hex text are dropped, which leaves six bytes.
    kiwa->setStoredStateHex(QStringLiteral("00 00 01 00 E4 05"));
    QVERIFY(!script_->loadedState);
    TOleControl::createWindowHandles(&window);
    QCOMPARE(*script_->loadedState, QByteArray::fromHex("00000100E405"));
}

void tst_Spirit::invisibleComponentGetsStateAtFirstOperation() {
    script_->invisibleAtRunTime = true;
    QWidget window;
    auto* kiwa = new TSpirit(&window);
    kiwa->setStoredStateHex(QStringLiteral("01 02"));
    // For a component invisible at run time, creating the window handles hands over no state: the
    // control stays hidden and the bytes wait until LinkOpen makes the first call.
    TOleControl::createWindowHandles(&window);
    QVERIFY(kiwa->isHidden());
    QVERIFY(!script_->loadedState);
    kiwa->LinkOpen();
    QCOMPARE(*script_->loadedState, QByteArray::fromHex("0102"));
}

// The user reads why the component could not start, not only that it did not.
void tst_Spirit::activationFailureKeepsTheComponentsReason() {
    script_->activationFailure = QStringLiteral("Die WAV-Datei „/nirgends/ton.wav“ fehlt");
    QWidget window;
    new TSpirit(&window);
    try {
        TOleControl::createWindowHandles(&window);
        QFAIL("activation did not fail");
    } catch (const EOleError& error) {
        // The component's reason must follow the fixed prefix word for word.
        QCOMPARE(error.Message(), QStringLiteral("OLE control activation failed: Die WAV-Datei "
                                                 "„/nirgends/ton.wav“ fehlt"));
    }
}

QTEST_MAIN(tst_Spirit)
#include "tst_spirit.moc"
