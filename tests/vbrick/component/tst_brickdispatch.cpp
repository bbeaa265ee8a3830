// The brick-control interface served by the virtual brick: answers, argument checks, the brick's
// errors, the switched-off brick, OnDownloadDone and the properties.
#include <QtTest>
#include <optional>

#include "BrickTestSupport.h"
#include "SpiritOperations.h"
#include "component/BrickDispatch.h"
#include "component/BrickErrors.h"
#include "sim/Simulation.h"

// refusedProperty_data() has a Variant column, and a QtTest table takes only types known to Qt's
// metatype system.
Q_DECLARE_METATYPE(Variant)

using vbrick::BrickDispatch;
using vbrick::Simulation;

namespace {
// switchedOffBrick() compares the whole message with this text, so a change of a single character
// on either side fails every row that expects the error.
const QString kNoAnswer = QStringLiteral(
    "Der Baustein antwortet nicht: Er ist im Fenster „Virtueller Baustein“ ausgeschaltet.");
// The prelude that opens the definition of task 0. The block, pause and TaskEnd calls are tried
// after it.
const QStringList kInTask{QStringLiteral("TaskBegin 0")};

// One row shared by three tests. row has to be the operation's exact name, because
// everyOperationIsServed() compares it with spiritOperations() and switchedOffBrick_data() looks
// it up. The prelude brings the brick into the state the call needs, and answer is the text
// shown() gives, type first: "VT_I2 5".
struct ValidCall {
    const char* row;
    QStringList prelude;
    QString line;
    QString answer;
};

// One call of every operation with arguments the brick takes, and what it answers.
std::vector<ValidCall> validCalls() {
    const QString yes = QStringLiteral("VT_BOOL true");
    // Puts TaskBegin 0 in front of the given lines. in({"RepeatBlockBegin 2, 2"}) becomes
    // TaskBegin 0, RepeatBlockBegin 2, 2, which leaves a block open for RepeatBlockEnd to close.
    auto in = [](QStringList lines) { return kInTask + lines; };
    return {
        {"TaskEnd", kInTask, "TaskEnd", "VT_I2 0"},
        {"TaskRun", in({"MotorsOn \"1\"", "TaskEnd"}), "TaskRun 0", yes},
        {"TaskHalt", {}, "TaskHalt 0", yes},
        {"MotorsOn", {}, "MotorsOn \"02\"", yes},
        {"MotorsOff", {}, "MotorsOff \"012\"", yes},
        {"MotorsForward", {}, "MotorsForward \"0\"", yes},
        {"MotorsBackward", {}, "MotorsBackward \"2\"", yes},
        {"MotorsPower", {}, "MotorsPower \"012\", 2, 5", yes},
        {"LinkOpen", {}, "LinkOpen", yes},
        {"SoundTone", {}, "SoundTone 880, 20", yes},
        {"SoundPreset", {}, "SoundPreset 5", yes},
        {"VariableAssign", {}, "VariableAssign 1, 2, -1", yes},
        {"VariableAdd", {}, "VariableAdd 1, 2, 1", yes},
        {"AuxiliarySetting", {}, "AuxiliarySetting 2, 2", yes},
        {"BatteryLevel", {}, "BatteryLevel", "VT_I2 5"},
        {"ProbeC", {}, "ProbeC", yes},
        {"EmergencyStop", {}, "EmergencyStop", yes},
        {"TaskBegin", {}, "TaskBegin 0", yes},
        {"SensorKind", {}, "SensorKind 0, 3", yes},
        {"SensorScaling", {}, "SensorScaling 0, 4, 0", yes},
        {"MotorsFlip", {}, "MotorsFlip \"2\"", yes},
        {"ProgramSlot", {}, "ProgramSlot 4", yes},
        {"IfBlockElse", in({"IfBlockBegin 9, 0, 1, 2, 45"}), "IfBlockElse", yes},
        {"IfBlockEnd", in({"IfBlockBegin 9, 0, 1, 2, 45"}), "IfBlockEnd", yes},
        {"RepeatBlockEnd", in({"RepeatBlockBegin 2, 2"}), "RepeatBlockEnd", yes},
        {"WhileBlockEnd", in({"WhileBlockBegin 0, 1, 1, 2, 4"}), "WhileBlockEnd", yes},
        {"IfBlockBegin", kInTask, "IfBlockBegin 0, 1, 2, 2, -1", yes},
        {"WhileBlockBegin", kInTask, "WhileBlockBegin 0, 1, 3, 2, 1", yes},
        {"PauseFor", kInTask, "PauseFor 2, 20", yes},
        {"RepeatBlockBegin", kInTask, "RepeatBlockBegin 2, 0", yes},
        {"ProbeB", {}, "ProbeB", yes},
        {"ProbeA", {}, "ProbeA", yes},
        {"LinkClose", {}, "LinkClose", yes},
    };
}

// Runs the call and answers its error, or nothing when it succeeds.
template <class Error>
std::optional<Error> errorOf(IDispatch& brick, const QString& line) {
    // Only Error and types derived from it are caught. Another exception leaves the function and
    // fails the test, so the type a test asks for is part of what it checks.
    try {
        callLine(brick, line);
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

// Calls by member number instead of by name, which lets unknownMember() try numbers that no
// operation has.
std::optional<EOleSysError> errorOf(IDispatch& brick, DispId member, std::vector<Variant> args) {
    try {
        brick.invoke(member, DispParams::fromPositional(args));
    } catch (const EOleSysError& error) {
        return error;
    }
    return std::nullopt;
}
}  // namespace

// QtTest calls init() before and cleanup() after every test function, and for tests with a table
// around every row. Each row therefore starts on a new simulation, without motors, definitions or
// a selected slot left over from the row before.
class tst_BrickDispatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void everyOperationIsServed();
    void wrongArgumentCount_data();
    void wrongArgumentCount();
    void wrongArgumentKind_data();
    void wrongArgumentKind();
    void refusedStepEndsTheDefinition_data();
    void refusedStepEndsTheDefinition();
    void unknownMember_data();
    void unknownMember();
    void badValueIsAGermanComponentError_data();
    void badValueIsAGermanComponentError();
    void switchedOffBrick_data();
    void switchedOffBrick();
    void downloadDone_data();
    void downloadDone();
    void properties_data();
    void properties();
    void refusedProperty_data();
    void refusedProperty();

private:
    std::unique_ptr<Simulation> simulation_;
    // Works on *simulation_, so it is declared after it and destroyed before it.
    std::unique_ptr<BrickDispatch> brick_;
};

void tst_BrickDispatch::init() {
    simulation_ = std::make_unique<Simulation>(plainScene(), 1);
    brick_ = std::make_unique<BrickDispatch>(*simulation_);
}

void tst_BrickDispatch::cleanup() {
    // The brick goes first because it was built on the simulation.
    brick_.reset();
    simulation_.reset();
}

void tst_BrickDispatch::answers_data() {
    QTest::addColumn<QStringList>("prelude");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    for (const ValidCall& call : validCalls()) {
        // The expected answer is part of the row's name, as in "TaskHalt answers VT_BOOL true", so
        // a failing row can be told from the log alone.
        QTest::addRow("%s answers %s", call.row, qPrintable(call.answer))
            << call.prelude << call.line << call.answer;
    }
}

void tst_BrickDispatch::answers() {
    QFETCH(QStringList, prelude);
    QFETCH(QString, line);
    QFETCH(QString, answer);
    // The answers of the prelude are not compared here; only the call under test is.
    callLines(*brick_, prelude);
    QCOMPARE(shown(callLine(*brick_, line)), answer);
}

// Guards the table itself. A new operation without a row in validCalls() fails here, and so does a
// row whose name is no operation. Without this check, answers() and switchedOffBrick() would pass
// over the new operation in silence.
void tst_BrickDispatch::everyOperationIsServed() {
    QStringList served;
    for (const ValidCall& call : validCalls()) served << QString::fromLatin1(call.row);
    QStringList listed;
    for (const SpiritOperationInfo& op : spiritOperations()) listed << op.name;
    // Both lists are sorted because the order of the rows carries no meaning. They stay lists
    // rather than sets, so an operation entered twice fails as well.
    served.sort();
    listed.sort();
    QCOMPARE(served, listed);
}

void tst_BrickDispatch::wrongArgumentCount_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("MotorsOn without its motor list") << QStringLiteral("MotorsOn");
    QTest::newRow("MotorsOn with two motor lists") << QStringLiteral("MotorsOn \"0\", \"2\"");
    QTest::newRow("TaskEnd with an argument") << QStringLiteral("TaskEnd 0");
    // No TaskBegin comes before this step, yet the error expected is the one for the argument
    // count.
    QTest::newRow("IfBlockBegin with four of five") << QStringLiteral("IfBlockBegin 0, 1, 2, 2");
    QTest::newRow("MotorsPower without power") << QStringLiteral("MotorsPower \"012\"");
}

void tst_BrickDispatch::wrongArgumentCount() {
    QFETCH(QString, line);
    const auto error = errorOf<EOleSysError>(*brick_, line);
    QVERIFY(error);
    QCOMPARE(error->ErrorCode(), hresult::BadParamCount);
    // A refused call must leave no trace. If the second list of MotorsOn "0", "2" were merely
    // ignored, motor 0 would be running now.
    QVERIFY(!simulation_->engine().brick().motors()[0].on);
}

void tst_BrickDispatch::wrongArgumentKind_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<HResult>("code");
    // The quotes make the argument a text, and this text is no number. The same call with 0 is
    // accepted in validCalls().
    QTest::newRow("TaskRun with a word")
        << QStringLiteral("TaskRun \"null\"") << hresult::TypeMismatch;
    QTest::newRow("SoundTone duration as a word")
        << QStringLiteral("SoundTone 880, \"lang\"") << hresult::TypeMismatch;
    // The wrong argument stands between two good ones, so the check has to reach beyond the first.
    QTest::newRow("MotorsPower source as a word")
        << QStringLiteral("MotorsPower \"012\", \"zwei\", 5") << hresult::TypeMismatch;
}

void tst_BrickDispatch::wrongArgumentKind() {
    QFETCH(QString, line);
    QFETCH(HResult, code);
    const auto error = errorOf<EOleSysError>(*brick_, line);
    QVERIFY(error);
    QCOMPARE(error->ErrorCode(), code);
}

// Three reasons for a refusal, which raise different errors but must have the same effect on an
// open definition. In the first row it is the 5 that is refused: SoundTone 880, 20 is a valid
// call.
void tst_BrickDispatch::refusedStepEndsTheDefinition_data() {
    QTest::addColumn<QString>("refused");
    QTest::newRow("for its value") << QStringLiteral("SoundTone 5, 20");
    QTest::newRow("for its argument count") << QStringLiteral("PauseFor 2");
    QTest::newRow("for an argument's kind") << QStringLiteral("SoundTone 880, \"lang\"");
}

void tst_BrickDispatch::refusedStepEndsTheDefinition() {
    QFETCH(QString, refused);
    callLines(*brick_, {QStringLiteral("TaskBegin 0"), QStringLiteral("MotorsOn \"02\"")});
    // Without this check the last line would also pass if TaskBegin had never opened a definition.
    QVERIFY(simulation_->engine().recording());
    // The rows raise errors of different types, so the common base class is asked for. What each
    // error says is tested elsewhere.
    QVERIFY_THROWS_EXCEPTION(std::exception, callLine(*brick_, refused));
    QVERIFY(!simulation_->engine().recording());
}

// Numbers below, between and beyond those of the methods, and one that belongs to a property.
// getProperty() accepts DISPID_ComPortNo, but invoke() must not.
void tst_BrickDispatch::unknownMember_data() {
    QTest::addColumn<DispId>("member");
    QTest::addColumn<int>("argumentCount");
    QTest::newRow("0") << DispId{0} << 0;
    QTest::newRow("property ComPortNo called as a method") << DISPID_ComPortNo << 0;
    QTest::newRow("16, between TaskHalt and MotorsOn") << DispId{16} << 1;
    QTest::newRow("86, after LinkClose") << DispId{86} << 0;
    QTest::newRow("negative") << DispId{-1} << 0;
}

void tst_BrickDispatch::unknownMember() {
    QFETCH(DispId, member);
    QFETCH(int, argumentCount);
    // The arguments are 16-bit zeros. Their values do not matter, since the call has to fail on
    // its number.
    const auto error = errorOf(
        *brick_, member,
        std::vector<Variant>(static_cast<std::size_t>(argumentCount), Variant(std::int16_t{0})));
    QVERIFY(error);
    QCOMPARE(error->ErrorCode(), hresult::MemberNotFound);
}

// The column named lists pieces the message must contain: the operation and, where a value is at
// fault, that value. A user who reads the message can then find the call and the argument.
void tst_BrickDispatch::badValueIsAGermanComponentError_data() {
    QTest::addColumn<QStringList>("prelude");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("motor 3") << QStringList{} << QStringLiteral("MotorsOn \"3\"")
                             << QStringList{"MotorsOn", "\"3\"", "Motorliste"};
    QTest::newRow("motor named twice") << QStringList{} << QStringLiteral("MotorsFlip \"00\"")
                                       << QStringList{"MotorsFlip", "\"00\""};
    QTest::newRow("empty motor list")
        << QStringList{} << QStringLiteral("MotorsOff \"\"") << QStringList{"MotorsOff", "\"\""};
    QTest::newRow("power 8") << QStringList{} << QStringLiteral("MotorsPower \"012\", 2, 8")
                             << QStringList{"MotorsPower", "8"};
    QTest::newRow("preset 6") << QStringList{} << QStringLiteral("SoundPreset 6")
                              << QStringList{"SoundPreset", "6"};
    QTest::newRow("slot 5") << QStringList{} << QStringLiteral("ProgramSlot 5")
                            << QStringList{"ProgramSlot", "5"};
    QTest::newRow("task 10") << QStringList{} << QStringLiteral("TaskRun 10")
                             << QStringList{"TaskRun", "10"};
    QTest::newRow("source 7") << QStringList{} << QStringLiteral("VariableAssign 1, 7, 0")
                              << QStringList{"VariableAssign", "7"};
    // The accepted kinds are not one unbroken range: 3 is taken in validCalls(), while 2 is
    // refused.
    QTest::newRow("sensor kind 2")
        << QStringList{} << QStringLiteral("SensorKind 0, 2") << QStringList{"SensorKind", "2"};
    // A definition is open but holds no loop, so it is the block end that is refused and not a
    // step outside a task.
    QTest::newRow("block closed that is not open")
        << kInTask << QStringLiteral("RepeatBlockEnd") << QStringList{"RepeatBlockEnd"};
    QTest::newRow("TaskEnd with a block open")
        << QStringList{"TaskBegin 0", "WhileBlockBegin 0, 1, 1, 2, 4"} << QStringLiteral("TaskEnd")
        << QStringList{"TaskEnd"};
}

void tst_BrickDispatch::badValueIsAGermanComponentError() {
    QFETCH(QStringList, prelude);
    QFETCH(QString, line);
    QFETCH(QStringList, named);
    callLines(*brick_, prelude);
    // An EOleException is asked for, not just an EOleSysError, because source and message are
    // compared too.
    const auto error = errorOf<EOleException>(*brick_, line);
    QVERIFY(error);
    QCOMPARE(error->Source(), QStringLiteral("Virtueller Baustein"));
    QCOMPARE(error->ErrorCode(), kSpiritErrorCode);
    for (const QString& part : named) {
        // On failure the log shows the whole message, not just that a piece was not found.
        QVERIFY2(error->Message().contains(part), qPrintable(error->Message()));
    }
}

void tst_BrickDispatch::switchedOffBrick_data() {
    QTest::addColumn<QStringList>("prelude");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("answersFalse");
    // These five report a switched-off brick by answering false. Every other operation raises an
    // error, including BatteryLevel and TaskEnd, whose normal answer is a number.
    const QStringList answeringFalse{"LinkOpen", "LinkClose", "ProbeA", "ProbeB", "ProbeC"};
    for (const ValidCall& call : validCalls()) {
        const bool answers = answeringFalse.contains(QString::fromLatin1(call.row));
        QTest::addRow("%s %s", call.row, answers ? "answers false" : "does not answer")
            << call.prelude << call.line << answers;
    }
}

void tst_BrickDispatch::switchedOffBrick() {
    QFETCH(QStringList, prelude);
    QFETCH(QString, line);
    QFETCH(bool, answersFalse);
    callLines(*brick_, prelude);
    // The brick is switched off only after the prelude, whose TaskBegin would otherwise raise the
    // error before the call under test is reached.
    simulation_->engine().setSwitchedOn(false);
    if (answersFalse) {
        QCOMPARE(shown(callLine(*brick_, line)), QStringLiteral("VT_BOOL false"));
        // The call has been made and has answered, so there is no error left to look for.
        return;
    }
    const auto error = errorOf<EOleException>(*brick_, line);
    QVERIFY(error);
    QCOMPARE(error->Message(), kNoAnswer);
}

// Events are written as number and arguments. After ProgramSlot 4 the expected text is "4(0, 4)":
// event 4, whose second argument is the slot selected at TaskEnd. Without a ProgramSlot call it is
// slot 0.
void tst_BrickDispatch::downloadDone_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("TaskEnd in slot 0")
        << QStringList{"TaskBegin 0", "MotorsOn \"02\"", "TaskEnd"} << QStringList{"4(0, 0)"};
    QTest::newRow("TaskEnd in slot 4")
        << QStringList{"ProgramSlot 4", "TaskBegin 0", "TaskEnd"} << QStringList{"4(0, 4)"};
    QTest::newRow("one event per download")
        << QStringList{"ProgramSlot 1", "TaskBegin 0", "TaskEnd",
                       "ProgramSlot 2", "TaskBegin 0", "TaskEnd"}
        << QStringList{"4(0, 1)", "4(0, 2)"};
    // The definition is never closed, so nothing has been downloaded and no event may come.
    QTest::newRow("none for recorded calls alone")
        << QStringList{"TaskBegin 0", "MotorsOn \"02\""} << QStringList{};
}

void tst_BrickDispatch::downloadDone() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, events);
    QStringList raised;
    // The sink writes into the local list raised, so it is valid only during this test. cleanup()
    // destroys the brick together with it.
    brick_->setEventSink([&raised](DispId event, const std::vector<Variant>& args) {
        QStringList shownArgs;
        for (const Variant& arg : args) {
            // A failing QCOMPARE returns from the lambda only. The failure is recorded, the event
            // is left out of raised, and the test goes on.
            QCOMPARE(arg.type(), VarType::I2);
            shownArgs << arg.describe();
        }
        raised << QStringLiteral("%1(%2)").arg(event).arg(shownArgs.join(QStringLiteral(", ")));
    });
    callLines(*brick_, lines);
    // No event loop runs in between, so the events have to be raised during the calls themselves.
    QCOMPARE(raised, events);
}

void tst_BrickDispatch::properties_data() {
    QTest::addColumn<DispId>("property");
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("written");
    QTest::newRow("ComPortNo") << DISPID_ComPortNo << 1 << 3;
    // Writes the value it already has, because refusedProperty() expects 1 to be refused. The row
    // shows that writing 0 is allowed.
    QTest::newRow("LinkType") << DISPID_LinkType << 0 << 0;
    QTest::newRow("PBrick") << DISPID_PBrick << 1 << 2;
}

void tst_BrickDispatch::properties() {
    QFETCH(DispId, property);
    QFETCH(int, initial);
    QFETCH(int, written);
    QCOMPARE(shown(brick_->getProperty(property)), QStringLiteral("VT_I2 %1").arg(initial));
    brick_->putProperty(property, Variant(static_cast<std::int16_t>(written)));
    QCOMPARE(shown(brick_->getProperty(property)), QStringLiteral("VT_I2 %1").arg(written));
}

void tst_BrickDispatch::refusedProperty_data() {
    QTest::addColumn<DispId>("property");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<HResult>("code");
    QTest::newRow("LinkType other than the built-in brick")
        << DISPID_LinkType << Variant(std::int16_t{1}) << kSpiritErrorCode;
    QTest::newRow("unknown property 4")
        << DispId{4} << Variant(std::int16_t{1}) << hresult::MemberNotFound;
    // A 16-bit number ends at 32767. If 70000 were cut to 16 bits, the port would silently become
    // 4464 (70000 - 65536).
    QTest::newRow("ComPortNo beyond 16 bits")
        << DISPID_ComPortNo << Variant(std::int32_t{70000}) << hresult::Overflow;
}

void tst_BrickDispatch::refusedProperty() {
    QFETCH(DispId, property);
    QFETCH(Variant, value);
    QFETCH(HResult, code);
    try {
        brick_->putProperty(property, value);
        QFAIL("the property was written");
    } catch (const EOleSysError& error) {
        // One handler serves the system's codes and kSpiritErrorCode alike, so the rows differ in
        // the code alone.
        QCOMPARE(error.ErrorCode(), code);
    }
}

QTEST_GUILESS_MAIN(tst_BrickDispatch)
#include "tst_brickdispatch.moc"
