#include "vcl/SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyleOptionSpinBox>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The digit's value in the base, or -1 when it is none.
int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int digit = -1;
    if (u >= u'0' && u <= u'9') {
        digit = u - u'0';
    } else if (u >= u'a' && u <= u'f') {
        digit = u - u'a' + 10;
    } else if (u >= u'A' && u <= u'F') {
        digit = u - u'A' + 10;
    }
    return digit < base ? digit : -1;
}

// Leading blanks, an optional sign, then decimal digits or a hex number marked by "$", "x" or
// "0x", with nothing after it. A hex number of up to 32 bits is the pattern of a signed value.
std::optional<int> parseNumber(QStringView text) {
    while (text.startsWith(u' ')) text = text.mid(1);
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) text = text.mid(1);
    int base = 10;
    if (text.startsWith(u'$') || text.startsWith(u'x', Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty()) return std::nullopt;

    constexpr quint64 kMaxInt = std::numeric_limits<int>::max();
    const quint64 limit = base == 16 ? std::numeric_limits<quint32>::max() : kMaxInt + 1;
    quint64 magnitude = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return std::nullopt;
    }
    if (base == 16) {
        const auto pattern = static_cast<quint32>(magnitude);
        return static_cast<int>(negative ? 0u - pattern : pattern);
    }
    if (!negative && magnitude > kMaxInt) return std::nullopt;
    const auto decimal = static_cast<qint64>(magnitude);
    return static_cast<int>(negative ? -decimal : decimal);
}

// Typing takes digits, signs and the decimal separator only. Shortcuts such as Ctrl+V carry
// their letter as text but are not typing; keys without printable text edit or move as usual.
bool refusedWhenTyped(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    const QString text = event->text();
    if (text == QLocale().decimalPoint()) return false;
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.isPrint() && digitValue(c, 10) < 0 && c != u'+' && c != u'-';
    });
}

// The edit field's own shortcuts that any edit field has: clipboard, undo, selecting all, and
// moving or selecting by words. Others that Qt's line edit adds (Ctrl+U, Ctrl+K, Ctrl+D...)
// would change the text in ways a user of such a box does not expect.
bool isEditFieldShortcut(QKeyEvent* event) {
    static const QKeySequence::StandardKey kAllowed[] = {
        QKeySequence::Copy,           QKeySequence::Cut,
        QKeySequence::Paste,          QKeySequence::Undo,
        QKeySequence::Redo,           QKeySequence::SelectAll,
        QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
    };
    return std::any_of(std::begin(kAllowed), std::end(kAllowed),
                       [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

bool withCommandModifier(const QKeyEvent* event) {
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    // The wheel over a box that does not have the focus neither focuses nor steps it.
    setFocusPolicy(Qt::StrongFocus);
    setValue(0);
}

int TSpinEdit::Value() const {
    return parseNumber(text()).value_or(minValue_);
}

void TSpinEdit::setValue(int value) {
    setText(QString::number(limited(value)));
}

void TSpinEdit::setText(const QString& text) {
    lineEdit()->setText(text);
}

int TSpinEdit::limited(int value) const {
    if (minValue_ == maxValue_) return value;
    if (value < minValue_) return minValue_;
    return value > maxValue_ ? maxValue_ : value;
}

void TSpinEdit::stepBy(int steps) {
    const qint64 next = static_cast<qint64>(Value()) + static_cast<qint64>(steps) * increment_;
    setValue(static_cast<int>(std::clamp<qint64>(next, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max())));
}

// Both buttons stay usable at the range's ends: a step there rewrites the limited value.
QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // One step whatever the modifiers.
            stepBy(event->key() == Qt::Key_Up ? 1 : -1);
            event->accept();
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            event->accept();
            return;
        default:
            break;
    }
    if (refusedWhenTyped(event)) {
        QApplication::beep();
        event->accept();
        return;
    }
    const bool navigation = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                            event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    if (withCommandModifier(event) && !navigation && !isEditFieldShortcut(event)) {
        // Let the window see it, as it sees any other key; the text stays as it is.
        event->ignore();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // One step a notch, whatever the modifiers; a high-resolution wheel adds up to notches.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) stepBy(notches);
    event->accept();
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    // Switching to another window or opening a menu leaves the focus in the box; only a move to
    // another control limits a number outside the range. A text that is no number stays.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        const std::optional<int> value = parseNumber(text());
        if (value && limited(*value) != *value) setValue(*value);
    }
    QAbstractSpinBox::focusOutEvent(event);
}

void TSpinEdit::paintEvent(QPaintEvent*) {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    // Drawn by its own enabled state: a disabled container blocks input but greys nothing.
    if (!testAttribute(Qt::WA_ForceDisabled)) option.state |= QStyle::State_Enabled;
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_SpinBox, option);
}
