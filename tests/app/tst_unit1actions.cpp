// The one-shot actions: emergency stop, melody, sound, battery and motor power.
#include "FormFixture.h"

using Calls = QStringList;

namespace {
// The order of the entries matters: the melody test compares the whole list, and
// failingToneEndsTheMelody takes the first three as the calls made up to and including the failing
// tone.
const Calls kMelody{"SoundTone(880, 20)",  "SoundTone(988, 20)",  "SoundTone(1047, 20)",
                    "SoundTone(1175, 20)", "SoundTone(1319, 40)", "SoundTone(1319, 40)",
                    "SoundTone(1397, 20)", "SoundTone(1397, 20)", "SoundTone(1397, 20)",
                    "SoundTone(1397, 20)", "SoundTone(1319, 40)"};
const QString kOff012 = QStringLiteral("MotorsOff(\"012\")");

// Turns the mouse wheel over the widget by whole notches, as the window system reports it.
void turnWheel(QWidget* widget, int notches) {
    const QPointF local = widget->rect().center();
    // The turn is carried by the vertical angle delta alone, at 120 units a notch: three notches
    // up give 360, one down gives -120. The pixel delta stays empty.
    QWheelEvent wheel(local, widget->mapToGlobal(local), {},
                      {0, notches * QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Delivery is synchronous, so the event may live on the stack. It goes straight to the given
    // widget whether or not that widget has the focus, which the unfocused row relies on.
    QApplication::sendEvent(widget, &wheel);
}

// The "3" in the wheel values is the number of notches, while CtrlA4 stands for two key strokes in
// a row. Each value needs a case in the switch of soundBoxChangesOnlyByItsOwnInputs, otherwise its
// row sends no input.
enum class SpinInput { PageUp, PageDown, Wheel3Up, WheelDown, Wheel3Down, CtrlUp, CtrlU, CtrlA4 };
}  // namespace
// QTest keeps column values in QVariant, so the enum must be a known metatype before addColumn and
// QFETCH can use it. The macro specializes a Qt template and therefore has to stand outside the
// namespace.
Q_DECLARE_METATYPE(SpinInput)

class tst_Unit1Actions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs the private slots as tests and calls the slot of the same name with "_data" first
    // to build the rows. A test and its data slot must be renamed together.
    void emergencyStopActsBeforeTheCheck();
    void melodyPlaysElevenTones();
    void failingToneEndsTheMelody();
    void soundSendsTheTypedText_data();
    void soundSendsTheTypedText();
    void soundBoxIsLimitedOnlyWhenLeft();
    void powerSendsTheLow16Bits_data();
    void powerSendsTheLow16Bits();
    void batteryShowsTheLimitedReading_data();
    void batteryShowsTheLimitedReading();
    void failingBatteryChangesNothing();
    void doubleClickActsOnceAndRightClickNotAtAll();
    void soundBoxChangesOnlyByItsOwnInputs_data();
    void soundBoxChangesOnlyByItsOwnInputs();
};

// This test leaves out unlock(), which the other tests here call first. The exact comparison also
// shows that the click makes no further call.
void tst_Unit1Actions::emergencyStopActsBeforeTheCheck() {
    FormFixture fixture;
    fixture.click(fixture.form().Label9);
    QCOMPARE(fixture.calls(), Calls{"EmergencyStop()"});
}

void tst_Unit1Actions::melodyPlaysElevenTones() {
    FormFixture fixture;
    fixture.unlock();
    fixture.click(fixture.form().Label5);
    QCOMPARE(fixture.calls(), kMelody);
}

void tst_Unit1Actions::failingToneEndsTheMelody() {
    FormFixture fixture;
    fixture.unlock();
    // Two true answers are queued ahead of the failure, so tones one and two succeed and the third
    // is the one that fails.
    fixture.script().answerNext(23, Variant(true));
    fixture.script().answerNext(23, Variant(true));
    fixture.fail(spirit::Op::SoundTone);
    fixture.click(fixture.form().Label5);
    // The failing call is itself recorded, hence three entries and not two. The eight remaining
    // tones must not be tried.
    QCOMPARE(fixture.calls(), kMelody.mid(0, 3));
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
}

void tst_Unit1Actions::soundSendsTheTypedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");
    QTest::newRow("empty") << ""
                           << "SoundPreset(0)";
    // A sign without digits is no number, and such text sends 0 instead of suppressing the call.
    QTest::newRow("lone minus") << "-"
                                << "SoundPreset(0)";
    QTest::newRow("lone plus") << "+"
                               << "SoundPreset(0)";
    // The blank is skipped and 7 goes out as it is, although the box holds at most 5 once it is
    // left.
    QTest::newRow("leading blank, above the range") << " 7"
                                                    << "SoundPreset(7)";
    QTest::newRow("plus sign") << "+3"
                               << "SoundPreset(3)";
    // Hexadecimal digits are accepted after the dollar sign: 1 * 16 + 15 = 31.
    QTest::newRow("dollar hex") << "$1F"
                                << "SoundPreset(31)";
    QTest::newRow("0x hex") << "0x10"
                            << "SoundPreset(16)";
    QTest::newRow("x hex") << "x10"
                           << "SoundPreset(16)";
    // The text converts as a whole or not at all: "3,5" gives 0, not the leading 3.
    QTest::newRow("decimal separator") << "3,5"
                                       << "SoundPreset(0)";
    // 99999999999 is larger than 2147483647, the greatest signed 32-bit value. The result is 0,
    // not a wrapped or clamped number.
    QTest::newRow("beyond 32 bits") << "99999999999"
                                    << "SoundPreset(0)";
    QTest::newRow("above the range while focused") << "9"
                                                   << "SoundPreset(9)";
}

void tst_Unit1Actions::soundSendsTheTypedText() {
    QFETCH(QString, text);
    QFETCH(QString, call);
    FormFixture fixture;
    fixture.unlock();
    TSpinEdit* sound = fixture.form().SpinEdit1;
    // The box must hold the focus before the text is set, because leaving it limits the value.
    // Focus may arrive only through the event loop, so the test waits for it.
    sound->setFocus();
    QTRY_VERIFY(sound->hasFocus());
    sound->setText(text);
    fixture.click(fixture.form().Label6);
    QCOMPARE(fixture.calls(), Calls{call});
    // Clicking the label must not take the focus away. If it did, the box would be limited first
    // and the row with 9 would send 5.
    QVERIFY(sound->hasFocus());
}

// The same text is sent twice, once before and once after the box loses the focus: 9 goes out
// unchanged, then moving to SpinEdit3 turns it into 5, and the second click sends that.
void tst_Unit1Actions::soundBoxIsLimitedOnlyWhenLeft() {
    FormFixture fixture;
    fixture.unlock();
    TSpinEdit* sound = fixture.form().SpinEdit1;
    sound->setFocus();
    QTRY_VERIFY(sound->hasFocus());
    sound->setText(QStringLiteral("9"));
    fixture.click(fixture.form().Label6);
    QCOMPARE(sound->text(), QStringLiteral("9"));
    fixture.form().SpinEdit3->setFocus();
    // The limiting happens in reaction to the focus change, so the comparison retries until the
    // text has been replaced.
    QTRY_COMPARE(sound->text(), QStringLiteral("5"));
    fixture.click(fixture.form().Label6);
    QCOMPARE(fixture.calls(), (Calls{"SoundPreset(9)", "SoundPreset(5)"}));
}

void tst_Unit1Actions::powerSendsTheLow16Bits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");
    // The null string marks the row in which the test leaves the box alone, so the 3 is the value
    // the window starts with.
    QTest::newRow("untouched box") << QString() << "MotorsPower(\"012\", 2, 3)";
    QTest::newRow("12 while focused") << "12"
                                      << "MotorsPower(\"012\", 2, 12)";
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    QTest::newRow("70000 wraps") << "70000"
                                 << "MotorsPower(\"012\", 2, 4464)";
    // 40000 fits into 16 bits but exceeds 32767, so read as a signed number it becomes 40000 -
    // 65536 = -25536.
    QTest::newRow("40000 turns negative") << "40000"
                                          << "MotorsPower(\"012\", 2, -25536)";
    // The same wrap from the other side: -40000 + 65536 = 25536.
    QTest::newRow("-40000 turns positive") << "-40000"
                                           << "MotorsPower(\"012\", 2, 25536)";
}

void tst_Unit1Actions::powerSendsTheLow16Bits() {
    QFETCH(QString, text);
    QFETCH(QString, call);
    FormFixture fixture;
    fixture.unlock();
    TSpinEdit* power = fixture.form().SpinEdit3;
    // isNull() tells the untouched row from one with typed text; isEmpty() would also skip a row
    // that types an empty text.
    if (!text.isNull()) {
        power->setFocus();
        QTRY_VERIFY(power->hasFocus());
        power->setText(text);
    }
    fixture.click(fixture.form().Label10);
    // A successful power call is followed by the confirmation sound, which is the same
    // SoundPreset(5) in every row.
    QCOMPARE(fixture.calls(), (Calls{call, "SoundPreset(5)"}));
}

void tst_Unit1Actions::batteryShowsTheLimitedReading_data() {
    QTest::addColumn<int>("reading");
    QTest::addColumn<QString>("shown");
    // The reading is limited to 0 to 5 before it is shown: -1 becomes 0, while 7 and 100 both
    // become 5.
    QTest::newRow("-1") << -1 << "0";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("3") << 3 << "3";
    QTest::newRow("7") << 7 << "5";
    QTest::newRow("100") << 100 << "5";
}

void tst_Unit1Actions::batteryShowsTheLimitedReading() {
    QFETCH(int, reading);
    QFETCH(QString, shown);
    FormFixture fixture;
    fixture.unlock();
    // The answer has to be queued before the click, since the click makes the call that uses it
    // up. It is passed as a 16-bit integer variant.
    fixture.script().answerNext(36, Variant(static_cast<std::int16_t>(reading)));
    fixture.click(fixture.form().Label8);
    QCOMPARE(fixture.form().SpinEdit2->text(), shown);
    QCOMPARE(fixture.calls(), (Calls{"BatteryLevel()", "SoundPreset(5)"}));
}

void tst_Unit1Actions::failingBatteryChangesNothing() {
    FormFixture fixture;
    fixture.unlock();
    // A value of its own in the box makes an unwanted change visible: a failed reading must
    // neither clear the 4 nor overwrite it.
    fixture.form().SpinEdit2->setText(QStringLiteral("4"));
    fixture.fail(spirit::Op::BatteryLevel);
    fixture.click(fixture.form().Label8);
    QCOMPARE(fixture.form().SpinEdit2->text(), QStringLiteral("4"));
    // No SoundPreset(5) follows, because the error ends the action before the confirmation sound.
    QCOMPARE(fixture.calls(), Calls{"BatteryLevel()"});
    QCOMPARE(fixture.boxes().size(), std::size_t{1});
}

void tst_Unit1Actions::doubleClickActsOnceAndRightClickNotAtAll() {
    FormFixture fixture;
    fixture.unlock();
    TLabel* sound = fixture.form().Label6;
    const QPoint at = sound->rect().center();
    // A user's double click arrives as press, release, double-click event and release. Only the
    // first click may send the sound; the double-click event must not count as a second one.
    QTest::mouseClick(sound, Qt::LeftButton, {}, at);
    QTest::mouseDClick(sound, Qt::LeftButton, {}, at);
    QTest::mouseRelease(sound, Qt::LeftButton, {}, at);
    // The right button on the emergency stop label adds nothing to the calls, so the list still
    // holds just the one sound.
    fixture.click(fixture.form().Label9, Qt::RightButton);
    QCOMPARE(fixture.calls(), Calls{"SoundPreset(0)"});
}

void tst_Unit1Actions::soundBoxChangesOnlyByItsOwnInputs_data() {
    QTest::addColumn<SpinInput>("input");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Calls>("calls");
    // Ctrl+Up in the box also reaches the window's arrow handling, so that row expects the forward
    // calls as well as the step.
    const Calls forward{"MotorsForward(\"02\")", "MotorsOn(\"02\")"};
    // Every key release stops the motors; "SOUND" then sends what the box shows.
    QTest::newRow("PageUp") << SpinInput::PageUp << true << "2" << Calls{kOff012, "SoundPreset(2)"};
    QTest::newRow("PageDown") << SpinInput::PageDown << true << "2"
                              << Calls{kOff012, "SoundPreset(2)"};
    QTest::newRow("wheel unfocused")
        << SpinInput::Wheel3Up << false << "2" << Calls{"SoundPreset(2)"};
    // Every row starts from 2, which the test sets itself. Three notches up give 5, the upper
    // limit.
    QTest::newRow("wheel focused, three up")
        << SpinInput::Wheel3Up << true << "5" << Calls{"SoundPreset(5)"};
    QTest::newRow("wheel focused, one down")
        << SpinInput::WheelDown << true << "1" << Calls{"SoundPreset(1)"};
    // 2 - 3 would be -1, and the box stops at 0.
    QTest::newRow("wheel focused, below the range")
        << SpinInput::Wheel3Down << true << "0" << Calls{"SoundPreset(0)"};
    // The box steps from 2 to 3, not further, in spite of Ctrl. There are two stops because the
    // arrow key and the modifier are each released.
    QTest::newRow("Ctrl+Up steps by one")
        << SpinInput::CtrlUp << true << "3" << forward + Calls{kOff012, kOff012, "SoundPreset(3)"};
    QTest::newRow("Ctrl+U") << SpinInput::CtrlU << true << "2"
                            << Calls{kOff012, kOff012, "SoundPreset(2)"};
    // Three releases give three stops: A, Ctrl and the digit. The 4 replaces the selected 2;
    // without the selection the text would have two digits.
    QTest::newRow("Ctrl+A then a digit")
        << SpinInput::CtrlA4 << true << "4" << Calls{kOff012, kOff012, kOff012, "SoundPreset(4)"};
}

void tst_Unit1Actions::soundBoxChangesOnlyByItsOwnInputs() {
    QFETCH(SpinInput, input);
    QFETCH(bool, focused);
    QFETCH(QString, text);
    QFETCH(Calls, calls);
    FormFixture fixture;
    fixture.unlock();
    TSpinEdit* sound = fixture.form().SpinEdit1;
    sound->setValue(2);
    if (focused) {
        sound->setFocus();
        QTRY_VERIFY(sound->hasFocus());
    }
    // Keys go to the native window and not to the box, so that Qt routes them to the focused
    // control and the window's own handling takes part as well.
    QWindow* window = fixture.form().windowHandle();
    switch (input) {
        case SpinInput::PageUp:
            QTest::keyClick(window, Qt::Key_PageUp);
            break;
        case SpinInput::PageDown:
            QTest::keyClick(window, Qt::Key_PageDown);
            break;
        case SpinInput::Wheel3Up:
            turnWheel(sound, 3);
            break;
        case SpinInput::WheelDown:
            turnWheel(sound, -1);
            break;
        case SpinInput::Wheel3Down:
            turnWheel(sound, -3);
            break;
        case SpinInput::CtrlUp:
            QTest::keyClick(window, Qt::Key_Up, Qt::ControlModifier);
            break;
        case SpinInput::CtrlU:
            QTest::keyClick(window, Qt::Key_U, Qt::ControlModifier);
            break;
        case SpinInput::CtrlA4:
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_4);
            break;
    }
    QCOMPARE(sound->text(), text);
    // This guards both directions: no input may take the focus from the box, and turning the wheel
    // over an unfocused box must not give it the focus.
    QCOMPARE(sound->hasFocus(), focused);
    fixture.click(fixture.form().Label6);
    QCOMPARE(fixture.calls(), calls);
}

KIWA_TEST_MAIN(tst_Unit1Actions)
#include "tst_unit1actions.moc"
