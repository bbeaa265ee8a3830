#pragma once

#include <QAbstractSpinBox>

// An edit field with up and down buttons whose value lives only in its text: every read works
// the number out of the text, every write replaces the text. A text that is not a number reads
// as MinValue; the range limits writes, steps and leaving the box, never reads. The value changes
// only by typing, editing and pasting, and by steps of one: the buttons, Up and Down, and the
// wheel while the box has the focus.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int value READ Value WRITE setValue)
    Q_PROPERTY(int minValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ MaxValue WRITE setMaxValue)
    // Range and step under the names of Qt's own spin boxes, where a screen reader reads them.
    Q_PROPERTY(int minimum READ MinValue)
    Q_PROPERTY(int maximum READ MaxValue)
    Q_PROPERTY(int stepSize READ Increment)

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int Value() const;
    // Limited to MinValue..MaxValue unless the two are equal.
    void setValue(int value);
    void setText(const QString& text);

    int MinValue() const { return minValue_; }
    void setMinValue(int value) { minValue_ = value; }
    int MaxValue() const { return maxValue_; }
    void setMaxValue(int value) { maxValue_ = value; }
    int Increment() const { return increment_; }
    void setIncrement(int value) { increment_ = value; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int limited(int value) const;

    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
    int wheelRemainder_ = 0;
};
