#pragma once

#include <QFont>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>
#include <unordered_map>

class QAbstractItemView;

namespace vbrick {

// Paints a row of the program listing as Fusion paints an item of plain text, but keeps each
// row's laid-out text. The running step changes at nearly every refresh, and laying out and
// shaping both changed rows anew in every paint was most of the listing's cost.
class StepDelegate : public QStyledItemDelegate {
public:
    // Becomes the view's delegate, a child of the view.
    explicit StepDelegate(QAbstractItemView& view);
    ~StepDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // Everything the style's layout of a row's text depends on.
    struct Key {
        QString text;
        QFont font;
        QSize size;
        // A window moved to another screen lays its rows out anew, as the style would.
        qreal pixelRatio = 1;
        int dpi = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::Alignment alignment;
        Qt::TextElideMode elideMode = Qt::ElideRight;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    // The text as the style draws it, elided to the row's width, with its place in the row.
    struct LaidOut {
        QTextLayout layout;
        QPointF offset;
    };

    const LaidOut& laidOut(const QStyleOptionViewItem& option, const QStyle& style,
                           const QPaintDevice& device) const;

    mutable std::unordered_map<Key, std::unique_ptr<LaidOut>, KeyHash> laidOut_;
};

}  // namespace vbrick
