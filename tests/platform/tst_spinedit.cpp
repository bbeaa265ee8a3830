/*
 * Puts text, values, keys, clicks and focus changes into a TSpinEdit and compares the text or
 * number that results. Reading the value does not limit it, and typing does not limit the text;
 * writing a value, stepping and leaving the box do. Text that is no number reads as the minimum,
 * and a minimum equal to the maximum switches the limits off. The slots share the style and locale
 * that initTestCase() sets, on which the button positions, the pictures and the accepted separator
 * depend.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <limits>

#include "vcl/EnabledLook.h"
#include "vcl/SpinEdit.h"

namespace {

// PageUpKey is among the steps because it must leave the value alone.
enum class Step { UpKey, DownKey, PageUpKey, UpButton, DownButton };
enum class FocusMove { ToOtherControl, ToOtherWindow, ToMenu };

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Asks the style where it places the button in a box of this size, so the click does not rely on
// fixed coordinates. The point is relative to the box, as mouseClick() expects, and the box must
// already have its final size.
QPoint buttonCentre(const TSpinEdit& spin, QStyle::SubControl button) {
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.subControls = QStyle::SC_All;
    return spin.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &spin).center();
}

void step(TSpinEdit& spin, Step how) {
    switch (how) {
        case Step::UpKey:
            QTest::keyClick(&spin, Qt::Key_Up);
            break;
        case Step::DownKey:
            QTest::keyClick(&spin, Qt::Key_Down);
            break;
        case Step::PageUpKey:
            QTest::keyClick(&spin, Qt::Key_PageUp);
            break;
        case Step::UpButton:
            QTest::mouseClick(&spin, Qt::LeftButton, {}, buttonCentre(spin, QStyle::SC_SpinBoxUp));
            break;
        case Step::DownButton:
            QTest::mouseClick(&spin, Qt::LeftButton, {},
                              buttonCentre(spin, QStyle::SC_SpinBoxDown));
            break;
    }
}

// Returns false if the window does not become active in time. Callers must check this, because a
// widget gets the focus only in an active window.
[[nodiscard]] bool showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace

// Test columns of these types need them known to Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(FocusMove)

class TestSpinEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void newBoxShowsZero();
    void readsValueFromText_data();
    void readsValueFromText();
    void writesLimitedValue_data();
    void writesLimitedValue();
    void filtersTypedKeys_data();
    void filtersTypedKeys();
    void steps_data();
    void steps();
    void limitsOnFocusLoss_data();
    void limitsOnFocusLoss();
    void disabledContainerDoesNotGrey_data();
    void disabledContainerDoesNotGrey();
};

void TestSpinEdit::initTestCase() {
    // Qt draws this style itself, so the buttons and the compared pictures do not depend on the
    // desktop's style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The German decimal separator is ",", so "." is just another refused character.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestSpinEdit::newBoxShowsZero() {
    QCOMPARE(TSpinEdit().text(), QStringLiteral("0"));
}

void TestSpinEdit::readsValueFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // The range is -7..5, so -7 marks a text read as no number.
    QTest::newRow("empty") << "" << -7;
    QTest::newRow("lone minus") << "-" << -7;
    QTest::newRow("lone plus") << "+" << -7;
    // Only blanks, and only those in front, are skipped; a tab or a blank at the end makes the
    // text no number.
    QTest::newRow("leading blank") << " 7" << 7;
    QTest::newRow("several leading blanks") << "   7" << 7;
    QTest::newRow("leading tab") << "\t7" << -7;
    QTest::newRow("trailing blank") << "7 " << -7;
    QTest::newRow("plus sign") << "+3" << 3;
    QTest::newRow("minus sign") << "-4" << -4;
    QTest::newRow("double sign") << "+-3" << -7;
    QTest::newRow("blank after sign") << "- 4" << -7;
    QTest::newRow("leading zeros") << "0000000000007" << 7;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("x hex") << "x10" << 16;
    QTest::newRow("capital X, small hex digits") << "X1f" << 31;
    QTest::newRow("capital 0X hex") << "0X1a" << 26;
    // The sign comes before the marker and applies to the whole number: $10 is 16, so the result
    // is -16.
    QTest::newRow("negative hex") << "-$10" << -16;
    // Hex digits give the 32 bits of the value, not its size: all bits set is -1, and the top bit
    // alone is the smallest int.
    QTest::newRow("hex all 32 bits set is -1") << "$FFFFFFFF" << -1;
    QTest::newRow("hex top bit only") << "$80000000" << kIntMin;
    // Nine digits, but the value is 1, so it is the value that must fit and not the number of
    // digits. $100000000 has nine digits too and needs a 33rd bit.
    QTest::newRow("hex with leading zeros beyond 32 bits") << "$000000001" << 1;
    QTest::newRow("hex over 32 bits") << "$100000000" << -7;
    QTest::newRow("hex marker without digits") << "$" << -7;
    QTest::newRow("0x without digits") << "0x" << -7;
    QTest::newRow("non-hex digit after marker") << "$1G" << -7;
    // The key filter lets the comma through, yet the text is still no whole number.
    QTest::newRow("comma separator") << "3,5" << -7;
    QTest::newRow("point separator") << "3.5" << -7;
    QTest::newRow("far above int range") << "99999999999" << -7;
    QTest::newRow("int max") << "2147483647" << kIntMax;
    // A decimal number does not wrap as the hex ones do: one more than the largest int is no
    // number at all.
    QTest::newRow("one above int max") << "2147483648" << -7;
    QTest::newRow("int min") << "-2147483648" << kIntMin;
    QTest::newRow("one below int min") << "-2147483649" << -7;
    // The maximum is 5, but reading gives 9. The limits play a part only in the minimum returned
    // for unreadable text.
    QTest::newRow("above range is not limited") << "9" << 9;
    QTest::newRow("below range is not limited") << "-100" << -100;
    QTest::newRow("letters") << "abc" << -7;
    QTest::newRow("digit then letter") << "1a" << -7;
}

void TestSpinEdit::readsValueFromText() {
    QFETCH(QString, text);
    QFETCH(int, expected);

    TSpinEdit spin;
    spin.setMinValue(-7);
    spin.setMaxValue(5);
    // setText() does not pass the key filter, so texts that cannot be typed can be read here too.
    spin.setText(text);
    QCOMPARE(spin.Value(), expected);
}

void TestSpinEdit::writesLimitedValue_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside range") << 0 << 5 << 3 << "3";
    QTest::newRow("at max") << 0 << 5 << 5 << "5";
    QTest::newRow("above max") << 0 << 5 << 7 << "5";
    QTest::newRow("far above max") << 0 << 5 << 100 << "5";
    QTest::newRow("below min") << 0 << 5 << -1 << "0";
    QTest::newRow("negative inside range") << -10 << 10 << -4 << "-4";
    // With 0 and 0 there is no range, so 100 is written as it is instead of becoming 0.
    QTest::newRow("min equals max, above") << 0 << 0 << 100 << "100";
    QTest::newRow("min equals max, below") << 3 << 3 << -5 << "-5";
    QTest::newRow("min equals max, int min") << 0 << 0 << kIntMin << "-2147483648";
}

void TestSpinEdit::writesLimitedValue() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QString, expected);

    TSpinEdit spin;
    spin.setMinValue(min);
    spin.setMaxValue(max);
    spin.setValue(value);
    QCOMPARE(spin.text(), expected);
}

void TestSpinEdit::filtersTypedKeys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");

    const auto typed = [](const QString& text) {
        QTestEventList keys;
        keys.addKeyClicks(text);
        return keys;
    };
    QTestEventList enterThenDigit;
    enterThenDigit.addKeyClick(Qt::Key_Return);
    enterThenDigit.addKeyClick(Qt::Key_Enter);
    // Enter neither selects nor commits: the digit is appended, not typed over the text.
    enterThenDigit.addKeyClick(Qt::Key_3);
    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_Backspace);
    // Home and Right put the cursor behind the 1 of "123", so Delete removes the 2 and leaves
    // "13".
    QTestEventList moveAndDelete;
    moveAndDelete.addKeyClick(Qt::Key_Home);
    moveAndDelete.addKeyClick(Qt::Key_Right);
    moveAndDelete.addKeyClick(Qt::Key_Delete);
    // The key carries the letter A, which the filter refuses when typed. With Ctrl it has to
    // select everything, so that the 7 replaces the text.
    QTestEventList selectAllThenDigit;
    selectAllThenDigit.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    selectAllThenDigit.addKeyClick(Qt::Key_7);
    QTestEventList paste;
    paste.addKeyClick(Qt::Key_V, Qt::ControlModifier);

    QTest::newRow("digits accepted") << "" << typed("0123456789") << "0123456789";
    // Each character is judged on its own, so a text that is no number can still be typed.
    QTest::newRow("signs accepted") << "" << typed("-+") << "-+";
    QTest::newRow("locale separator accepted") << "" << typed("3,5") << "3,5";
    QTest::newRow("other separator refused") << "" << typed("3.5") << "35";
    QTest::newRow("letters refused") << "" << typed("a1B") << "1";
    QTest::newRow("blanks refused") << "" << typed(" 7 ") << "7";
    QTest::newRow("hex marker refused") << "" << typed("$x") << "";
    QTest::newRow("Return and Enter refused") << "12" << enterThenDigit << "123";
    QTest::newRow("Backspace deletes") << "12" << backspace << "1";
    QTest::newRow("cursor keys and Delete") << "123" << moveAndDelete << "13";
    QTest::newRow("Ctrl+A is no typed letter") << "abc" << selectAllThenDigit << "7";
    QTest::newRow("paste inserts any text") << "1" << paste << "1abc";
}

void TestSpinEdit::filtersTypedKeys() {
    QFETCH(QString, start);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);

    // Filled anew for every row, so the paste row does not depend on what the desktop's clipboard
    // held.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    TSpinEdit spin;
    // Far below most of the typed numbers: typing must not limit the text while the box is being
    // edited.
    spin.setMaxValue(5);
    spin.setText(start);
    keys.simulate(&spin);
    QCOMPARE(spin.text(), expected);
}

void TestSpinEdit::steps_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("increment");
    QTest::addColumn<QString>("start");
    QTest::addColumn<Step>("how");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Up inside range") << 0 << 5 << 1 << "3" << Step::UpKey << "4";
    QTest::newRow("Down inside range") << 0 << 5 << 1 << "3" << Step::DownKey << "2";
    QTest::newRow("Up at max") << 0 << 5 << 1 << "5" << Step::UpKey << "5";
    QTest::newRow("Down at min") << 0 << 5 << 1 << "0" << Step::DownKey << "0";
    // The step starts from the number in the text and is limited afterwards: 9 + 1 = 10 becomes 5,
    // and in the next row 9 - 1 = 8 becomes 5 as well.
    QTest::newRow("Up from above range") << 0 << 5 << 1 << "9" << Step::UpKey << "5";
    QTest::newRow("Down from above range") << 0 << 5 << 1 << "9" << Step::DownKey << "5";
    // $1F is 31; the step writes its result in decimal, so the hex spelling is lost.
    QTest::newRow("Up from hex text") << 0 << 50 << 1 << "$1F" << Step::UpKey << "32";
    // Text that is no number counts as the minimum, so the step goes from 0 to 1. Down from empty
    // text gives -1, which is limited to 0.
    QTest::newRow("Up from non-number") << 0 << 5 << 1 << "abc" << Step::UpKey << "1";
    QTest::newRow("Down from empty") << 0 << 5 << 1 << "" << Step::DownKey << "0";
    QTest::newRow("Up by increment") << 0 << 5 << 2 << "3" << Step::UpKey << "5";
    // No range is set here, so nothing stops the step at 0.
    QTest::newRow("Up without range") << 0 << 0 << 1 << "7" << Step::UpKey << "8";
    // Without a range only the int itself ends the counting: one more would overflow, so the value
    // stays.
    QTest::newRow("Up at int max stays")
        << 0 << 0 << 1 << "2147483647" << Step::UpKey << "2147483647";
    QTest::newRow("PageUp does not step") << 0 << 100 << 1 << "3" << Step::PageUpKey << "3";
    QTest::newRow("up button") << 0 << 5 << 1 << "3" << Step::UpButton << "4";
    QTest::newRow("down button") << 0 << 5 << 1 << "3" << Step::DownButton << "2";
    QTest::newRow("down button at min") << 0 << 5 << 1 << "0" << Step::DownButton << "0";
    // The minimum of -3 shows that the step starts from the minimum and not from 0: -3 + 1 = -2.
    QTest::newRow("up button from non-number") << -3 << 5 << 1 << "x" << Step::UpButton << "-2";
}

void TestSpinEdit::steps() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, increment);
    QFETCH(QString, start);
    QFETCH(Step, how);
    QFETCH(QString, expected);

    TSpinEdit spin;
    // A fixed size gives both buttons an area to click, whatever size the box would choose for
    // itself.
    spin.resize(60, 24);
    spin.setMinValue(min);
    spin.setMaxValue(max);
    spin.setIncrement(increment);
    // Set last and as text, so that the box starts with exactly this spelling, even outside the
    // range.
    spin.setText(start);
    QVERIFY(showActive(spin));
    step(spin, how);
    QCOMPARE(spin.text(), expected);
}

void TestSpinEdit::limitsOnFocusLoss_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FocusMove>("move");
    QTest::addColumn<QString>("expected");

    const auto control = FocusMove::ToOtherControl;
    QTest::newRow("above range becomes max") << 5 << "9" << control << "5";
    // There is no column for the minimum: the box keeps its own, which is 0, so -3 becomes 0.
    QTest::newRow("below range becomes min") << 5 << "-3" << control << "0";
    QTest::newRow("hex above range becomes decimal max") << 5 << "$1F" << control << "5";
    // The text reads as 3, which lies within 0 to 5, so it is not rewritten as "3".
    QTest::newRow("inside range keeps its spelling") << 5 << "+03" << control << "+03";
    // Although such text reads as the minimum, leaving the box does not replace it.
    QTest::newRow("non-number stays") << 5 << "abc" << control << "abc";
    QTest::newRow("empty stays") << 5 << "" << control << "";
    QTest::newRow("min equals max limits nothing") << 0 << "9" << control << "9";
    // In these two the box keeps the focus of its own window, so it has not been left.
    QTest::newRow("another window activated") << 5 << "9" << FocusMove::ToOtherWindow << "9";
    QTest::newRow("menu opened") << 5 << "9" << FocusMove::ToMenu << "9";
}

void TestSpinEdit::limitsOnFocusLoss() {
    QFETCH(int, max);
    QFETCH(QString, text);
    QFETCH(FocusMove, move);
    QFETCH(QString, expected);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The layout makes both controls children of the window, which deletes them at the end of the
    // test.
    auto* spin = new TSpinEdit;
    auto* other = new QLineEdit;
    layout->addWidget(spin);
    layout->addWidget(other);
    spin->setMaxValue(max);
    QVERIFY(showActive(window));
    spin->setFocus();
    QVERIFY(spin->hasFocus());
    // Set once the box has the focus, so only the move below can be what limits the text.
    spin->setText(text);

    // Every move below sends the box a focus-out, which it reports as the end of editing.
    QSignalSpy focusOut(spin, &QAbstractSpinBox::editingFinished);
    QWidget otherWindow;
    QMenu menu;
    menu.addAction(QStringLiteral("Einfügen"));
    switch (move) {
        case FocusMove::ToOtherControl:
            other->setFocus();
            break;
        case FocusMove::ToOtherWindow:
            QVERIFY(showActive(otherWindow));
            break;
        case FocusMove::ToMenu:
            menu.popup(spin->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
            break;
    }
    // Proves that the focus-out arrived. Without it, the rows whose text stays the same would pass
    // even if nothing had happened.
    QCOMPARE(focusOut.count(), 1);
    QCOMPARE(spin->text(), expected);
}

void TestSpinEdit::disabledContainerDoesNotGrey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lockedLook");

    QTest::newRow("number, locked look") << "3" << true;
    QTest::newRow("text wider than the box, locked look") << "-2147483648" << true;
    // The frame and the buttons follow the box's own state, not the container's colours; the
    // text takes its colour from the palette, so its field is left out of the comparison.
    QTest::newRow("frame and buttons, container colours kept") << "3" << false;
}

void TestSpinEdit::disabledContainerDoesNotGrey() {
    QFETCH(QString, text);
    QFETCH(bool, lockedLook);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* container = new QWidget;
    auto* focusHolder = new QLineEdit;
    layout->addWidget(container);
    layout->addWidget(focusHolder);
    auto* spin = new TSpinEdit(container);
    // The container has no layout, so this geometry stays. At 41 pixels the box is too narrow for
    // "-2147483648", which tests text that is cut off.
    spin->setGeometry(10, 10, 41, 22);
    spin->setText(text);
    if (lockedLook) keepEnabledLook(container);
    QVERIFY(showActive(window));
    // A disabled box cannot show the focus, so compare with an enabled one that lacks it.
    focusHolder->setFocus();
    QVERIFY(!spin->hasFocus());
    // An empty rectangle paints nothing, so with the locked look the whole box is compared.
    // Otherwise the inner line edit is covered with the same magenta in both pictures.
    const QRect textField = lockedLook ? QRect() : spin->findChild<QLineEdit*>()->geometry();
    const auto look = [&] {
        QImage image = spin->grab().toImage();
        QPainter(&image).fillRect(textField, Qt::magenta);
        return image;
    };

    // Taken after the focus has moved away, so that the two pictures differ in nothing but the
    // enabled state.
    const QImage enabled = look();
    container->setEnabled(false);
    // Disabling the container disables its children too. This makes sure that the box really is
    // disabled and merely looks the same.
    QVERIFY(!spin->isEnabled());
    QCOMPARE(look(), enabled);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
