#pragma once

#include <QHBoxLayout>
#include <QLayout>
#include <QList>
#include <QStyle>

namespace vbrick {

// Lays its items out in a row from left to right and starts a new row where the next one would
// not fit, so that a row of controls stays whole in a narrow window.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The spacing set, or else the style's.
    int gap(QStyle::PixelMetric metric) const;
    // Places the items in rect (only when place is set); answers the height they take.
    int flow(const QRect& rect, bool place) const;

    QList<QLayoutItem*> items_;
};

// Adds a row whose controls stay together in the flow, spaced by spacing pixels; answers the
// row's own layout to add them to.
QHBoxLayout* addRow(FlowLayout& flow, int spacing);

}  // namespace vbrick
