// Kiwa's window: its controls as described and as a screen reader reads them, the locked state,
// the connection check and closing.
#include <QAccessible>
#include <QCloseEvent>
#include <QScrollBar>

#include "FormFixture.h"
#include "vcl/Application.h"

using Calls = QStringList;

namespace {
// The calls of a successful check, in order. A check that ends early is compared with a prefix of
// this list: mid(0, 3) is the first LinkOpen, ProbeA and ProbeB.
const Calls kFullCheck{QStringLiteral("LinkOpen()"), QStringLiteral("ProbeA()"),
                       QStringLiteral("ProbeB()"),   QStringLiteral("ProbeC()"),
                       QStringLiteral("LinkOpen()"), QStringLiteral("SoundPreset(5)")};

// True only when all three containers are open. Its negation would still hold with two of them
// open, so tests of the locked state use !anyUnlocked instead.
bool unlocked(TForm1& form) {
    return form.Panel1->isEnabled() && form.Panel2->isEnabled() && form.GroupBox1->isEnabled();
}
bool anyUnlocked(TForm1& form) {
    return form.Panel1->isEnabled() || form.Panel2->isEnabled() || form.GroupBox1->isEnabled();
}

// Ends the whole test run when there is no interface, so callers use the result without a null
// check.
QAccessibleInterface* accessibleOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible) qFatal("%s is not accessible", qPrintable(widget->objectName()));
    return accessible;
}

// A widget may have no action interface at all or one that lists no press; both count as having no
// press action.
bool hasPressAction(QAccessibleInterface* accessible) {
    const QAccessibleActionInterface* actions = accessible->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// A screen reader's press.
void press(QWidget* widget) {
    // The action interface is used unchecked, so the widget must have one, even a label without a
    // click handler such as Label1, which pressMakesNoCall presses.
    accessibleOf(widget)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}
}  // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row. The tests of the window build a new fixture on each run, so no lock state, scripted answer
// or recorded call passes from one to the next.
class tst_Unit1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlsAreAsDescribed_data();
    void controlsAreAsDescribed();
    void windowIsAsDescribed();
    void startsLockedWithTheButtonFocused();
    void lockedContainersTakeNoInput();
    void successfulCheckUnlocks();
    void falseAnswerEndsTheCheck_data();
    void falseAnswerEndsTheCheck();
    void failingProbeLeavesTheWindowLocked();
    void failingSoundLeavesTheButtonEnabled();
    void hintLabelRepeatsTheCheckOnceUnlocked_data();
    void hintLabelRepeatsTheCheckOnceUnlocked();
    void enterOnTheButtonRunsTheCheck();
    void labelsAsAScreenReaderReadsThem_data();
    void labelsAsAScreenReaderReadsThem();
    void labelRoleFollowsItsClickHandler();
    void pressActsAsAClick_data();
    void pressActsAsAClick();
    void pressMakesNoCall_data();
    void pressMakesNoCall();
    void pressReportsTheHandlersErrorOnce();
    void spinBoxesReadAsTheirCaptionAndRange_data();
    void spinBoxesReadAsTheirCaptionAndRange();
    void groupBoxReadsAsItsCaption();
    void closeCallsLinkCloseOnce();
    void failingLinkCloseKeepsTheWindow();
    void closingEndsTheLoopWithStatusZero();
    void failedCloseKeepsTheLoopUntilTheNextClose();
    void sessionEndQuitsWithoutTheCloseHandler();
};

void tst_Unit1::controlsAreAsDescribed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("fontHeight");

    // The second line repeats the values of activeCaption, btnShadow and btnFace in syscolor as
    // plain numbers, so the expected colours do not move when those functions change.
    const QColor red(255, 0, 0), lime(0, 255, 0), black(0, 0, 0);
    const QColor caption(153, 180, 209), shadow(160, 160, 160), face(240, 240, 240);
    // The name serves both as the row's tag and as the object name by which the label is found.
    // Captions come as QString because fromLatin1 would garble the umlaut in "ZURÜCK".
    auto row = [](const char* name, const char* parent, QRect geometry, const QString& text,
                  QColor color, int fontHeight) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry
                            << text << color << fontHeight;
    };
    row("Label1", "Panel1", {48, 8, 50, 13}, QStringLiteral("VOR"), caption, 11);
    row("Label2", "Panel1", {48, 56, 50, 13}, QStringLiteral("ZURÜCK"), caption, 11);
    row("Label3", "Panel1", {16, 32, 50, 13}, QStringLiteral("LINKS"), caption, 11);
    row("Label4", "Panel1", {79, 32, 50, 13}, QStringLiteral("RECHTS"), caption, 11);
    row("Label5", "Panel2", {24, 84, 81, 13}, QStringLiteral("MELODIE"), shadow, 11);
    row("Label6", "Panel2", {8, 52, 81, 13}, QStringLiteral("SOUND"), shadow, 11);
    row("Label8", "Panel2", {8, 4, 81, 13}, QStringLiteral("BATTERIE"), shadow, 11);
    row("Label10", "Panel2", {8, 28, 81, 13}, QStringLiteral("POWER"), shadow, 11);
    row("Label7", "GroupBox1", {8, 24, 81, 13}, QStringLiteral("2 x VOR"), black, 11);
    row("Label11", "GroupBox1", {8, 120, 81, 41}, QStringLiteral("AUF SPUR FAHREN  (rechts herum)"),
        black, 11);
    row("Label12", "GroupBox1", {96, 24, 121, 89}, QStringLiteral("START"), lime, 33);
    row("Label13", "GroupBox1", {8, 40, 81, 13}, QStringLiteral("QUADRAT"), black, 11);
    row("Label14", "GroupBox1", {8, 56, 81, 25}, QStringLiteral("BIS HINDERNIS FAHREN (5 x)"),
        black, 11);
    row("Label15", "GroupBox1", {8, 88, 81, 25}, QStringLiteral("AUF BLATT FAHREN"), black, 11);
    row("Label17", "GroupBox1", {96, 120, 121, 89}, QStringLiteral("STOP"), red, 33);
    row("Label18", "GroupBox1", {8, 168, 81, 41},
        QStringLiteral("AUF SPUR FAHREN     (egal wie rum)"), black, 11);
    row("Label16", "GroupBox1", {8, 216, 81, 41},
        QStringLiteral("AUF SPUR FAHREN (2 Lichtsensoren)"), black, 11);
    row("Label20", "GroupBox1", {8, 264, 81, 41}, QStringLiteral("Stopp beim 4. grünen Balken"),
        black, 11);
    // Labels that size themselves to their caption: their place is fixed, their size follows.
    row("Label9", "Form1Client", {288, 24, 0, 0}, QStringLiteral("NOT-Aus"), red, 67);
    row("Label19", "Panel1", {32, 76, 0, 0}, QStringLiteral("Oder Cursor-Tasten"), face, 11);
}

void tst_Unit1::controlsAreAsDescribed() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QColor, color);
    QFETCH(int, fontHeight);

    FormFixture fixture;
    auto* label = fixture.form().findChild<TLabel*>(name);
    // A failed QVERIFY returns from the test, so the pointer is valid in the lines below.
    QVERIFY(label);
    QCOMPARE(label->parentWidget()->objectName(), parent);
    QCOMPARE(label->Caption(), caption);
    QCOMPARE(label->Color(), color);
    QCOMPARE(label->FontHeight(), fontHeight);
    // A width and height of 0 make the QRect empty, which marks a label that sizes itself. Its top
    // left corner still counts: Label9 must sit at (288, 24), while its size is worked out from
    // the font, since that differs between machines.
    if (geometry.isEmpty()) {
        QCOMPARE(label->pos(), geometry.topLeft());
        const QFontMetrics metrics(label->font());
        QCOMPARE(label->size(), QSize(metrics.horizontalAdvance(caption), metrics.height()));
    } else {
        QCOMPARE(label->geometry(), geometry);
    }
}

void tst_Unit1::windowIsAsDescribed() {
    FormFixture fixture;
    TForm1& form = fixture.form();
    QCOMPARE(form.windowTitle(), QStringLiteral("Kiwa"));
    // The frame geometry includes the border and title bar, so the client area is what the window
    // manager's frame leaves of 870 x 640.
    QCOMPARE(form.frameGeometry().size(), QSize(870, 640));
    QVERIFY(form.KeyPreview());
    QCOMPARE(form.Button1->geometry(), QRect(40, 120, 385, 25));
    QCOMPARE(form.Button1->text(), QStringLiteral("Verbindung?"));
    QCOMPARE(form.kiwa->geometry(), QRect(728, 24, 57, 25));
    QCOMPARE(form.Panel1->geometry(), QRect(40, 160, 145, 97));
    QCOMPARE(form.Panel2->geometry(), QRect(40, 264, 145, 113));
    QCOMPARE(form.GroupBox1->geometry(), QRect(192, 152, 233, 353));
    QCOMPARE(form.GroupBox1->Caption(), QStringLiteral("Programme:"));
    QCOMPARE(form.SpinEdit1->geometry(), QRect(96, 51, 41, 22));
    QCOMPARE(form.SpinEdit2->geometry(), QRect(96, 3, 41, 22));
    QCOMPARE(form.SpinEdit3->geometry(), QRect(96, 27, 41, 22));
    QCOMPARE(form.SpinEdit1->text(), QStringLiteral("0"));
    QCOMPARE(form.SpinEdit3->text(), QStringLiteral("3"));
    QCOMPARE(form.SpinEdit3->MaxValue(), 7);
    QCOMPARE(form.client()->font().pixelSize(), 11);
    // fromHex skips characters that are not hex digits, so the blank before the last pair does not
    // matter. The state is dereferenced unchecked and must therefore have been loaded while the
    // form was being made.
    QCOMPARE(*fixture.script().loadedState,
             QByteArray::fromHex("00000100E405000095020000000000000100010000 00"));
    // The controls reach 785 x 505: a smaller window scrolls instead of moving them.
    QCOMPARE(form.client()->minimumSize(), QSize(785, 505));
    // Smaller than the client's minimum in both directions, so both scroll bars are needed. The
    // new size takes effect through events, which is why the first bar is waited for.
    form.resize(400, 300);
    QTRY_VERIFY(form.horizontalScrollBar()->isVisible());
    QVERIFY(form.verticalScrollBar()->isVisible());
    // The position is relative to the button's parent, so it changes only if the layout moves the
    // button.
    QCOMPARE(form.Button1->pos(), QPoint(40, 120));
}

void tst_Unit1::startsLockedWithTheButtonFocused() {
    FormFixture fixture;
    TForm1& form = fixture.form();
    QVERIFY(!anyUnlocked(form));
    QVERIFY(form.Button1->isEnabled());
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    // Creating and showing the window makes no component call. Tests that compare the whole call
    // list without clearing it first depend on this.
    QVERIFY(fixture.calls().isEmpty());
}

void tst_Unit1::lockedContainersTakeNoInput() {
    FormFixture fixture;
    TForm1& form = fixture.form();
    // The labels cover each locked container: Label1 and Label19 lie in Panel1, Label5 and Label6
    // in Panel2, Label12 and Label13 in GroupBox1.
    for (QWidget* control : std::initializer_list<QWidget*>{
             form.Label1, form.Label5, form.Label6, form.Label12, form.Label13, form.Label19}) {
        fixture.click(control);
    }
    fixture.click(form.SpinEdit1);
    QVERIFY(fixture.calls().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    // The keyboard must not get around the lock either: Tab passes over controls whose container
    // is disabled.
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    QVERIFY(!form.SpinEdit1->hasFocus());
    // "NOT-Aus" lies on the window itself and acts from the start.
    fixture.click(form.Label9);
    // Only the last call is compared, so a call caused by the Tab key before it would not disturb
    // the result.
    QCOMPARE(fixture.calls().last(), QStringLiteral("EmergencyStop()"));
}

void tst_Unit1::successfulCheckUnlocks() {
    FormFixture fixture;
    TForm1& form = fixture.form();
    fixture.click(form.Button1);
    QCOMPARE(fixture.calls(), kFullCheck);
    QCOMPARE(form.Button1->text(), QStringLiteral("OK"));
    // After a success the button cannot start another check; hintLabelRepeatsTheCheckOnceUnlocked
    // covers the way that remains.
    QVERIFY(!form.Button1->isEnabled());
    QVERIFY(unlocked(form));
    // The focus passes to the window itself, not to a neighbouring control.
    QVERIFY(!form.SpinEdit1->hasFocus());
    QVERIFY(!form.Button1->hasFocus());
    fixture.script().clearCalls();
    // The same two labels made no call in lockedContainersTakeNoInput, so calls from them now show
    // that input gets through to Panel2 and GroupBox1.
    fixture.click(form.Label6);
    fixture.click(form.Label12);
    QCOMPARE(fixture.calls(), (Calls{"SoundPreset(0)", "TaskRun(0)"}));
}

void tst_Unit1::falseAnswerEndsTheCheck_data() {
    QTest::addColumn<int>("falseCall");  // index into the check's calls
    QTest::addColumn<int>("callsMade");
    // The call that answers false is itself recorded and is the last one, so callsMade is
    // falseCall + 1: ProbeA has index 1 and leaves two calls.
    QTest::newRow("false from ProbeA") << 1 << 2;
    QTest::newRow("false from ProbeB") << 2 << 3;
    QTest::newRow("false from ProbeC") << 3 << 4;
    QTest::newRow("false from the second LinkOpen") << 4 << 5;
}

void tst_Unit1::falseAnswerEndsTheCheck() {
    QFETCH(int, falseCall);
    QFETCH(int, callsMade);
    FormFixture fixture;
    TForm1& form = fixture.form();
    // The positions match those in kFullCheck. Entry 0 only keeps them aligned, as no row uses it.
    const spirit::Op ops[] = {spirit::Op::LinkOpen, spirit::Op::ProbeA, spirit::Op::ProbeB,
                              spirit::Op::ProbeC};
    // LinkOpen is called twice in a check, at index 0 and index 4. Scripted answers are used up in
    // order, so a true is queued for the first call and the false is left for the second.
    if (falseCall == 4) {
        fixture.script().answerNext(22, Variant(true));
        fixture.answerFalse(spirit::Op::LinkOpen);
    } else {
        fixture.answerFalse(ops[falseCall]);
    }
    fixture.click(form.Button1);
    QCOMPARE(fixture.calls(), kFullCheck.mid(0, callsMade));
    QCOMPARE(form.Button1->text(), QStringLiteral("Verbindungsfehler"));
    // A check that breaks off halfway must not leave a single container open, and the button stays
    // enabled so that the user can try again.
    QVERIFY(!anyUnlocked(form));
    QVERIFY(form.Button1->isEnabled());
    // A later check runs the whole sequence again.
    fixture.script().clearCalls();
    fixture.click(form.Button1);
    // The scripted false was used up by the first check, so this one meets only successful answers
    // and reaches the closing SoundPreset(5).
    QCOMPARE(fixture.calls(), kFullCheck);
    QVERIFY(unlocked(form));
}

void tst_Unit1::failingProbeLeavesTheWindowLocked() {
    FormFixture fixture;
    TForm1& form = fixture.form();
    // ProbeB is the third call of the check. The failing call is recorded as well, so three calls
    // are expected.
    fixture.fail(spirit::Op::ProbeB);
    fixture.click(form.Button1);
    QCOMPARE(fixture.calls(), kFullCheck.mid(0, 3));
    // An exception leaves the caption as it was, whereas a false answer changes it to
    // "Verbindungsfehler"; the user learns of the exception from the message box instead.
    QCOMPARE(form.Button1->text(), QStringLiteral("Verbindung?"));
    QVERIFY(!anyUnlocked(form));
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
    QCOMPARE(fixture.boxes()[0].title, TApplication::instance()->Title());
    QCOMPARE(fixture.boxes()[0].text, QStringLiteral("Der Baustein antwortet nicht."));
    fixture.script().clearCalls();
    fixture.click(form.Button1);
    // The failure was scripted for one call only, so the same click now completes the check.
    QCOMPARE(fixture.calls(), kFullCheck);
}

void tst_Unit1::failingSoundLeavesTheButtonEnabled() {
    FormFixture fixture;
    TForm1& form = fixture.form();
    // SoundPreset is the last call of the check. The containers are open and the caption is set by
    // then, so the exception undoes neither; it only keeps the button from being disabled, which
    // therefore has to happen after the sound.
    fixture.fail(spirit::Op::SoundPreset);
    fixture.click(form.Button1);
    QVERIFY(unlocked(form));
    QCOMPARE(form.Button1->text(), QStringLiteral("OK"));
    QVERIFY(form.Button1->isEnabled());
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
}

void tst_Unit1::hintLabelRepeatsTheCheckOnceUnlocked_data() {
    QTest::addColumn<bool>("probeAnswer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("callsMade");
    // Six calls are the whole of kFullCheck; a false from ProbeA, the second call, leaves two.
    QTest::newRow("all true") << true << QStringLiteral("OK") << 6;
    QTest::newRow("false from ProbeA") << false << QStringLiteral("Verbindungsfehler") << 2;
}

void tst_Unit1::hintLabelRepeatsTheCheckOnceUnlocked() {
    QFETCH(bool, probeAnswer);
    QFETCH(QString, caption);
    QFETCH(int, callsMade);
    FormFixture fixture;
    TForm1& form = fixture.form();
    // Label19 lies in Panel1 and takes no click until the window is unlocked. The calls of this
    // first check are cleared, so only the repeated one is compared.
    fixture.unlock();
    fixture.script().answerNext(79, Variant(probeAnswer));
    fixture.click(form.Label19);
    QCOMPARE(fixture.calls(), kFullCheck.mid(0, callsMade));
    QCOMPARE(form.Button1->text(), caption);
    // The lock opens one way: even a repeated check that fails leaves the containers open and the
    // button disabled, and only the caption tells of the failure.
    QVERIFY(unlocked(form));
    QVERIFY(!form.Button1->isEnabled());
}

void tst_Unit1::enterOnTheButtonRunsTheCheck() {
    FormFixture fixture;
    // The button has the focus from the start, so the key needs no click before it. The whole
    // check runs within the press, which is why its six calls stand ahead of the one made by the
    // release.
    QTest::keyClick(fixture.form().windowHandle(), Qt::Key_Return);
    // The key's release reaches the window's handler as well.
    QCOMPARE(fixture.calls(), kFullCheck + Calls{"MotorsOff(\"012\")"});
}

void tst_Unit1::labelsAsAScreenReaderReadsThem_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("button");  // a button with a press action, or static text without
    QTest::addColumn<bool>("locked");  // disabled until the connection check succeeds
    auto row = [](const char* label, const QString& name, bool button, bool locked) {
        // The caption doubles as the row's tag, so a failure is reported under the words a user
        // would hear.
        QTest::newRow(qPrintable(name)) << QString::fromLatin1(label) << name << button << locked;
    };
    row("Label9", QStringLiteral("NOT-Aus"), true, false);
    // The drive pad acts on the press and the release of the mouse, not on a click.
    row("Label1", QStringLiteral("VOR"), false, true);
    row("Label2", QStringLiteral("ZURÜCK"), false, true);
    row("Label3", QStringLiteral("LINKS"), false, true);
    row("Label4", QStringLiteral("RECHTS"), false, true);
    row("Label19", QStringLiteral("Oder Cursor-Tasten"), true, true);
    row("Label8", QStringLiteral("BATTERIE"), true, true);
    row("Label10", QStringLiteral("POWER"), true, true);
    row("Label6", QStringLiteral("SOUND"), true, true);
    row("Label5", QStringLiteral("MELODIE"), true, true);
    row("Label7", QStringLiteral("2 x VOR"), true, true);
    row("Label13", QStringLiteral("QUADRAT"), true, true);
    row("Label14", QStringLiteral("BIS HINDERNIS FAHREN (5 x)"), true, true);
    row("Label15", QStringLiteral("AUF BLATT FAHREN"), true, true);
    row("Label11", QStringLiteral("AUF SPUR FAHREN  (rechts herum)"), true, true);
    row("Label18", QStringLiteral("AUF SPUR FAHREN     (egal wie rum)"), true, true);
    row("Label16", QStringLiteral("AUF SPUR FAHREN (2 Lichtsensoren)"), true, true);
    row("Label20", QStringLiteral("Stopp beim 4. grünen Balken"), true, true);
    row("Label12", QStringLiteral("START"), true, true);
    row("Label17", QStringLiteral("STOP"), true, true);
}

void tst_Unit1::labelsAsAScreenReaderReadsThem() {
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(bool, button);
    QFETCH(bool, locked);
    FormFixture fixture;
    // The label is found by its object name, while the name checked below is the one given to a
    // screen reader.
    auto* widget = fixture.form().findChild<TLabel*>(label);
    QVERIFY(widget);
    QAccessibleInterface* accessible = accessibleOf(widget);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->role(), button ? QAccessible::Button : QAccessible::StaticText);
    // Role and action have to agree: a button without a press action would promise something it
    // cannot do, and static text with one would hide it.
    QCOMPARE(hasPressAction(accessible), button);
    // The state is a bit field, so it is converted to bool to give QCOMPARE two values of the same
    // type.
    QCOMPARE(bool(accessible->state().disabled), locked);
    QVERIFY(!accessible->state().focusable);
    fixture.unlock();
    // The interface was fetched while the window was locked, so it must read the state anew at
    // each query and not keep what it saw first.
    QVERIFY(!accessible->state().disabled);
}

void tst_Unit1::labelRoleFollowsItsClickHandler() {
    // A label on its own, without form or component: the role depends on OnClick alone.
    TLabel label;
    label.setCaption(QStringLiteral("NEU"));
    QAccessibleInterface* accessible = accessibleOf(&label);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QVERIFY(!hasPressAction(accessible));
    // The screen reader has seen the label before its handler is bound.
    label.OnClick = [](QObject*) {};
    // The same interface object now answers differently, so the role must be worked out when asked
    // for and not when the interface is created.
    QCOMPARE(accessible->role(), QAccessible::Button);
    QVERIFY(hasPressAction(accessible));
}

void tst_Unit1::pressActsAsAClick_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("firstCall");
    QTest::newRow("the connection check's hint") << "Label19"
                                                 << "LinkOpen()";
    QTest::newRow("QUADRAT") << "Label13"
                             << "LinkOpen()";
    QTest::newRow("START") << "Label12"
                           << "TaskRun(0)";
}

void tst_Unit1::pressActsAsAClick() {
    QFETCH(QString, label);
    QFETCH(QString, firstCall);
    FormFixture fixture;
    fixture.unlock();
    auto* widget = fixture.form().findChild<TLabel*>(label);
    fixture.click(widget);
    // The click's calls become the standard for the press, so the longer sequence behind a label
    // such as "QUADRAT" need not be spelled out here.
    const Calls byClick = fixture.calls();
    // value(0) gives an empty string for an empty list, so a click without effect fails the
    // comparison instead of reading past the end.
    QCOMPARE(byClick.value(0), firstCall);
    fixture.script().clearCalls();
    // The screen reader's press takes the focus from no control.
    TSpinEdit* focused = fixture.form().SpinEdit1;
    // Possible only after the unlocking, since a control in a disabled container cannot take the
    // focus.
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());

    press(widget);
    // The click follows once the press has returned to the screen reader.
    QVERIFY(fixture.calls().isEmpty());
    // The waiting comparison runs the event loop, and that is where the postponed click is carried
    // out.
    QTRY_COMPARE(fixture.calls(), byClick);
    QVERIFY(focused->hasFocus());
    QVERIFY(fixture.boxes().empty());
}

void tst_Unit1::pressMakesNoCall_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("unlocked");
    // The two rows cover separate reasons for doing nothing: a label that is disabled, and one
    // that is enabled but has no handler.
    QTest::newRow("START while locked") << "Label12" << false;
    QTest::newRow("VOR, which has no click handler") << "Label1" << true;
}

void tst_Unit1::pressMakesNoCall() {
    QFETCH(QString, label);
    // This local variable hides the helper function unlocked() for the rest of the test.
    QFETCH(bool, unlocked);
    FormFixture fixture;
    if (unlocked) fixture.unlock();
    press(fixture.form().findChild<TLabel*>(label));
    // A press acts only later, from the event loop. Without this line the list would be empty even
    // if a click were on its way, and the test would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(fixture.calls().isEmpty());
    QVERIFY(fixture.boxes().empty());
}

void tst_Unit1::pressReportsTheHandlersErrorOnce() {
    FormFixture fixture;
    TForm1& form = fixture.form();
    fixture.unlock();
    fixture.fail(spirit::Op::TaskRun);
    press(form.Label12);
    // The exception is thrown after the press has returned, while the loop runs the click, so the
    // box has to be waited for.
    QTRY_COMPARE(fixture.boxes().size(), std::size_t{1});
    QCOMPARE(fixture.boxes()[0].text, QStringLiteral("Der Baustein antwortet nicht."));
    // The program goes on: the next press acts.
    press(form.Label17);
    // The list begins with TaskRun(0) because the failed call is recorded too; the other two calls
    // come from the one press on "STOP".
    QTRY_COMPARE(fixture.calls(), (Calls{"TaskRun(0)", "TaskHalt(0)", "MotorsOff(\"012\")"}));
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
}

void tst_Unit1::spinBoxesReadAsTheirCaptionAndRange_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");  // the caption beside it
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    // The last column is the value at the start, before any key is pressed.
    QTest::newRow("battery") << "SpinEdit2"
                             << "BATTERIE" << 0 << 5 << 0;
    QTest::newRow("power") << "SpinEdit3"
                           << "POWER" << 0 << 7 << 3;
    QTest::newRow("sound") << "SpinEdit1"
                           << "SOUND" << 0 << 5 << 0;
}

void tst_Unit1::spinBoxesReadAsTheirCaptionAndRange() {
    QFETCH(QString, box);
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    FormFixture fixture;
    auto* spin = fixture.form().findChild<TSpinEdit*>(box);
    QAccessibleInterface* accessible = accessibleOf(spin);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* range = accessible->valueInterface();
    QVERIFY(range);
    // QVariant compares the type along with the number, so the interface has to report integers.
    QCOMPARE(range->minimumValue(), QVariant(minimum));
    QCOMPARE(range->maximumValue(), QVariant(maximum));
    QCOMPARE(range->currentValue(), QVariant(value));
    fixture.unlock();
    // The boxes are disabled until the unlocking, and the key below goes to whichever control has
    // the focus.
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(fixture.form().windowHandle(), Qt::Key_Up);
    // One step up stays inside the range in every row: 0 becomes 1 of at most 5, and 3 becomes 4
    // of at most 7.
    QCOMPARE(range->currentValue(), QVariant(value + 1));
    // A text that is no number reads as the box reads it.
    spin->setText(QStringLiteral("x"));
    // Value() gives MinValue for such a text, so the accessible value falls back to 0 although the
    // box shows "x".
    QCOMPARE(range->currentValue(), QVariant(minimum));
}

void tst_Unit1::groupBoxReadsAsItsCaption() {
    FormFixture fixture;
    QAccessibleInterface* accessible = accessibleOf(fixture.form().GroupBox1);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Programme:"));
    QCOMPARE(accessible->role(), QAccessible::Grouping);
}

void tst_Unit1::closeCallsLinkCloseOnce() {
    FormFixture fixture;
    // A false answer does not hold the window open; only an exception does, as
    // failingLinkCloseKeepsTheWindow shows.
    fixture.script().answerNext(85, Variant(false));
    QVERIFY(fixture.form().close());
    QCOMPARE(fixture.calls(), Calls{"LinkClose()"});
    QVERIFY(fixture.boxes().empty());
}

void tst_Unit1::failingLinkCloseKeepsTheWindow() {
    FormFixture fixture;
    fixture.fail(spirit::Op::LinkClose);
    // A close request from the window system, as the title bar's close button sends it.
    QCloseEvent request;
    // Sending the event directly leaves it in the test's hands, so that its accepted flag can be
    // read afterwards. An ignored close event is what keeps the window open.
    QApplication::sendEvent(&fixture.form(), &request);
    QVERIFY(!request.isAccepted());
    QVERIFY(fixture.form().isVisible());
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
    QVERIFY(fixture.form().close());
    // The failed attempt leaves no mark that closing is under way, so the second one calls
    // LinkClose again.
    QCOMPARE(fixture.calls(), (Calls{"LinkClose()", "LinkClose()"}));
}

void tst_Unit1::closingEndsTheLoopWithStatusZero() {
    FormFixture fixture;
    // Another window, as a component may open one, does not keep the program running.
    QWidget other;
    // Qt by default ends the loop when the last window closes. With this one still visible that
    // rule does not apply, so closing the form itself has to end it.
    other.show();
    // The timer fires only once Run has started the loop; a close made before that would have no
    // loop to end.
    QTimer::singleShot(0, &fixture.form(), [&fixture] { fixture.form().close(); });
    QCOMPARE(TApplication::instance()->Run(&fixture.form()), 0);
    QCOMPARE(fixture.calls(), Calls{"LinkClose()"});
}

void tst_Unit1::failedCloseKeepsTheLoopUntilTheNextClose() {
    FormFixture fixture;
    fixture.fail(spirit::Op::LinkClose);
    bool runningAfterFailure = false;
    // The lambdas capture the test's locals by reference, which works because Run does not return
    // until the loop they run in has ended.
    QTimer::singleShot(0, &fixture.form(), [&] {
        fixture.form().close();
        // The second timer can fire only if the loop outlived the failed close. Had it ended, the
        // flag would stay false and the QVERIFY below would fail.
        QTimer::singleShot(50, &fixture.form(), [&] {
            runningAfterFailure = fixture.form().isVisible();
            fixture.form().close();
        });
    });
    QCOMPARE(TApplication::instance()->Run(&fixture.form()), 0);
    QVERIFY(runningAfterFailure);
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
    QCOMPARE(fixture.calls(), (Calls{"LinkClose()", "LinkClose()"}));
}

void tst_Unit1::sessionEndQuitsWithoutTheCloseHandler() {
    FormFixture fixture;
    // The desktop session ending asks the application to quit.
    QTimer::singleShot(0, &fixture.form(), [] { QCoreApplication::quit(); });
    QCOMPARE(TApplication::instance()->Run(&fixture.form()), 0);
    // A close handled by the form would have recorded LinkClose(), as in
    // closingEndsTheLoopWithStatusZero; the empty list shows that quitting does not pass through
    // it.
    QVERIFY(fixture.calls().isEmpty());
}

KIWA_TEST_MAIN(tst_Unit1)
#include "tst_unit1.moc"
