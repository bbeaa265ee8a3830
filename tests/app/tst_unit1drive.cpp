// Driving by hand: the pad labels and the arrow keys, and how keys reach the window's handlers.
#include "FormFixture.h"

using Calls = QStringList;

namespace {
// Releasing a pad label stops motors 0 and 2 only, while a key release stops all three with "012".
// The two constants are not interchangeable.
const QString kOff02 = QStringLiteral("MotorsOff(\"02\")");
const QString kOff012 = QStringLiteral("MotorsOff(\"012\")");
const Calls kForward{"MotorsForward(\"02\")", "MotorsOn(\"02\")"};
const Calls kBackward{"MotorsBackward(\"02\")", "MotorsOn(\"02\")"};
const Calls kPadLeft{"MotorsBackward(\"0\")", "MotorsForward(\"2\")", "MotorsOn(\"02\")"};
// The pad and the Right key end in the same motion but set the two motors in opposite order: the
// pad starts with motor 2, the key with motor 0. The lists are compared in order, so they stay
// separate. For left, pad and key share kPadLeft.
const Calls kPadRight{"MotorsBackward(\"2\")", "MotorsForward(\"0\")", "MotorsOn(\"02\")"};
const Calls kKeyRight{"MotorsForward(\"0\")", "MotorsBackward(\"2\")", "MotorsOn(\"02\")"};
}  // namespace

// The tests compare the recorded calls as ordered lists, so an extra, missing or swapped call
// shows up. The expected lists start after unlock() and rely on it leaving none of its own calls
// in the record.
class tst_Unit1Drive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void padPressAndRelease_data();
    void padPressAndRelease();
    void releaseOffThePressedLabelStops();
    void doubleClickPressesTwice();
    void arrowKeys_data();
    void arrowKeys();
    void heldKeyRepeatsItsCalls();
    void releaseOfAKeyPressedElsewhereIsNoKeyUp();
    void failingDirectionMeansNoMotorsOn();
    void lockedWindowButtonTakesArrows();
    void focusedSpinBoxStepsAndDrives();
    void keysPassedOnByTheComponent_data();
    void keysPassedOnByTheComponent();
};

void tst_Unit1Drive::padPressAndRelease_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Calls>("pressCalls");
    QTest::newRow("VOR") << "Label1" << Qt::LeftButton << kForward;
    QTest::newRow("ZURÜCK") << "Label2" << Qt::LeftButton << kBackward;
    QTest::newRow("LINKS") << "Label3" << Qt::LeftButton << kPadLeft;
    QTest::newRow("RECHTS sets motor 2 first") << "Label4" << Qt::LeftButton << kPadRight;
    // The pads react to other mouse buttons too, unlike the emergency stop label, which ignores
    // the right one.
    QTest::newRow("VOR with the right button") << "Label1" << Qt::RightButton << kForward;
    QTest::newRow("LINKS with the middle button") << "Label3" << Qt::MiddleButton << kPadLeft;
}

void tst_Unit1Drive::padPressAndRelease() {
    QFETCH(QString, label);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Calls, pressCalls);
    FormFixture fixture;
    fixture.unlock();
    // The label is looked up by its object name, which lets the rows carry plain text instead of a
    // pointer into a window that does not exist yet when the data is built.
    auto* pad = fixture.form().findChild<TLabel*>(label);
    QTest::mousePress(pad, button, {}, pad->rect().center());
    // The calls are checked between press and release to show that driving begins with the press
    // and that the stop belongs to the release alone.
    QCOMPARE(fixture.calls(), pressCalls);
    QTest::mouseRelease(pad, button, {}, pad->rect().center());
    QCOMPARE(fixture.calls(), pressCalls + Calls{kOff02});
}

void tst_Unit1Drive::releaseOffThePressedLabelStops() {
    FormFixture fixture;
    fixture.unlock();
    TLabel* left = fixture.form().Label3;
    QTest::mousePress(left, Qt::LeftButton, {}, left->rect().center());
    // The point lies 40 pixels left of the label. The stop must come all the same, or the motors
    // would run on after the mouse was dragged away.
    QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(-40, 90));
    QCOMPARE(fixture.calls(), kPadLeft + Calls{kOff02});
}

void tst_Unit1Drive::doubleClickPressesTwice() {
    FormFixture fixture;
    fixture.unlock();
    TLabel* forward = fixture.form().Label1;
    const QPoint at = forward->rect().center();
    QTest::mousePress(forward, Qt::LeftButton, {}, at);
    QTest::mouseRelease(forward, Qt::LeftButton, {}, at);
    // On a pad the double-click event counts as a press, so fast clicking drives each time. On the
    // sound label of the actions test it must do nothing.
    QTest::mouseDClick(forward, Qt::LeftButton, {}, at);
    QTest::mouseRelease(forward, Qt::LeftButton, {}, at);
    QCOMPARE(fixture.calls(), kForward + Calls{kOff02} + kForward + Calls{kOff02});
}

void tst_Unit1Drive::arrowKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Calls>("pressCalls");
    QTest::addColumn<Calls>("releaseCalls");
    const Qt::KeyboardModifiers none;
    const Calls off{kOff012};
    // The modifier is pressed before the key and released after it: a release of its own.
    const Calls offTwice{kOff012, kOff012};
    QTest::newRow("Left") << int(Qt::Key_Left) << none << kPadLeft << off;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << kForward << off;
    QTest::newRow("Right sets motor 0 first") << int(Qt::Key_Right) << none << kKeyRight << off;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << kBackward << off;
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                              << kForward << offTwice;
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << kPadLeft << offTwice;
    // Keys that do not drive make no call when pressed, yet their release still stops the motors.
    QTest::newRow("a letter") << int(Qt::Key_A) << none << Calls{} << off;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << Calls{} << off;
}

void tst_Unit1Drive::arrowKeys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Calls, pressCalls);
    QFETCH(Calls, releaseCalls);
    FormFixture fixture;
    fixture.unlock();
    fixture.keyPress(key, modifiers);
    // For the rows with a modifier this also shows that pressing Shift or Ctrl makes no call by
    // itself and does not change the direction.
    QCOMPARE(fixture.calls(), pressCalls);
    fixture.keyRelease(key, modifiers);
    QCOMPARE(fixture.calls(), pressCalls + releaseCalls);
}

void tst_Unit1Drive::heldKeyRepeatsItsCalls() {
    FormFixture fixture;
    fixture.unlock();
    fixture.keyPress(Qt::Key_Up);
    // The last argument marks the press as an auto-repeat. Each repeat makes both forward calls
    // again, so three presses and one release add up to 3 * 2 + 1 = 7 calls.
    fixture.keyPress(Qt::Key_Up, {}, true);
    fixture.keyPress(Qt::Key_Up, {}, true);
    fixture.keyRelease(Qt::Key_Up);
    QCOMPARE(fixture.calls(), kForward + kForward + kForward + Calls{kOff012});
}

// Up fails while the brick does not answer; the message box takes Up's release and the press of
// Return that closes it. Return's release then reaches the window: were it a key-up, its
// MotorsOff would fail and open the next box, and so on for ever.
void tst_Unit1Drive::releaseOfAKeyPressedElsewhereIsNoKeyUp() {
    FormFixture fixture;
    fixture.unlock();
    fixture.fail(spirit::Op::MotorsForward);
    fixture.keyPress(Qt::Key_Up);
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
    // Return was never pressed in this window, which is the state after the box was closed with
    // it. Up's own release is left out, since the box has swallowed it.
    fixture.keyRelease(Qt::Key_Return);
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
    // Only the failed MotorsForward is on record: no MotorsOn after the error and no MotorsOff
    // from the stray release.
    QCOMPARE(fixture.calls(), Calls{kForward.front()});
    // A key pressed and released in the window afterwards must work normally again, including its
    // stop.
    fixture.keyPress(Qt::Key_Down);
    fixture.keyRelease(Qt::Key_Down);
    QCOMPARE(fixture.calls(), Calls{kForward.front()} + kBackward + Calls{kOff012});
}

void tst_Unit1Drive::failingDirectionMeansNoMotorsOn() {
    FormFixture fixture;
    fixture.unlock();
    fixture.fail(spirit::Op::MotorsForward);
    TLabel* right = fixture.form().Label4;
    QTest::mousePress(right, Qt::LeftButton, {}, right->rect().center());
    // The first motor's direction was already set when the second call failed. MotorsOn comes last
    // in the sequence, so after the error the motors are not switched on.
    QCOMPARE(fixture.calls(), (Calls{"MotorsBackward(\"2\")", "MotorsForward(\"0\")"}));
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
    QTest::mouseRelease(right, Qt::LeftButton, {}, right->rect().center());
    // The release sends its stop even though the press ended in an error.
    QCOMPARE(fixture.calls().last(), kOff02);
}

void tst_Unit1Drive::lockedWindowButtonTakesArrows() {
    FormFixture fixture;
    // The window is still locked here, because unlock() is not called. Four presses contribute
    // nothing and four releases give four stops.
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        fixture.keyPress(key);
        fixture.keyRelease(key);
    }
    // Before the check the arrows only move the focus; every release still stops the motors.
    QCOMPARE(fixture.calls(), Calls(4, kOff012));
    fixture.script().clearCalls();
    fixture.click(fixture.form().Button1);
    // The click on Button1 records calls of its own. They are cleared so that the comparison below
    // sees only the arrow key.
    fixture.script().clearCalls();
    fixture.keyPress(Qt::Key_Down);
    // After the check the same key drives, so the arrows have to reach the window's handler even
    // after Button1 was the control just clicked.
    QCOMPARE(fixture.calls(), kBackward);
}

void tst_Unit1Drive::focusedSpinBoxStepsAndDrives() {
    FormFixture fixture;
    fixture.unlock();
    TSpinEdit* power = fixture.form().SpinEdit3;
    power->setFocus();
    QTRY_VERIFY(power->hasFocus());
    // One key press has two effects: the window drives and the focused box steps from 3 to 4. The
    // Down press below brings it back to 3.
    fixture.keyPress(Qt::Key_Up);
    fixture.keyRelease(Qt::Key_Up);
    QCOMPARE(fixture.calls(), kForward + Calls{kOff012});
    QCOMPARE(power->text(), QStringLiteral("4"));
    fixture.keyPress(Qt::Key_Down);
    QCOMPARE(power->text(), QStringLiteral("3"));
}

void tst_Unit1Drive::keysPassedOnByTheComponent_data() {
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<int>("key");
    QTest::addColumn<Calls>("calls");
    const Calls off{kOff012};
    // The test passes on two presses, the second an auto-repeat, and a repeated as well as a real
    // release. That makes the forward calls twice but the stop only once.
    QTest::newRow("Up, held, once unlocked")
        << true << int(Qt::Key_Up) << kForward + kForward + off;
    QTest::newRow("Right once unlocked")
        << true << int(Qt::Key_Right) << kKeyRight + kKeyRight + off;
    // While "Verbindung?" has the window's focus an arrow only moves that focus.
    QTest::newRow("Up while locked") << false << int(Qt::Key_Up) << off;
    // As with the window's own keys, a letter makes no call on the press and one stop on the
    // release.
    QTest::newRow("a letter") << true << int(Qt::Key_A) << off;
}

// A window of the component that holds the focus passes on the keys it does not use: they act
// as keys of Kiwa's window, and Kiwa's focused control does not see them.
void tst_Unit1Drive::keysPassedOnByTheComponent() {
    QFETCH(bool, unlocked);
    QFETCH(int, key);
    QFETCH(Calls, calls);
    FormFixture fixture;
    if (unlocked) fixture.unlock();
    TSpinEdit* power = fixture.form().SpinEdit3;
    if (unlocked) power->setFocus();
    OleControlSite* site = fixture.script().site;
    QVERIFY(site);
    // This plays the part of the component: it builds the key event and hands it to the site,
    // bypassing Qt's delivery to the focused control.
    const auto passOn = [site, key](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        site->translateAccelerator(event);
    };
    passOn(QEvent::KeyPress, false);
    // A held key reports a release before each repeated press. That release must not stop the
    // motors, or they would halt between repeats.
    passOn(QEvent::KeyRelease, true);
    passOn(QEvent::KeyPress, true);
    passOn(QEvent::KeyRelease, false);
    QCOMPARE(fixture.calls(), calls);
    // When unlocked, the box has been given the focus and would step to 4 if it saw Up. Staying at
    // 3 shows that a passed-on key acts on the window only.
    QCOMPARE(power->text(), QStringLiteral("3"));
}

KIWA_TEST_MAIN(tst_Unit1Drive)
#include "tst_unit1drive.moc"
