/*
 * Gives Qt's accessibility layer adapters for two kinds of widget. Once the factory is installed,
 * Qt calls it when it needs an accessible interface for an object. The adapters read the caption
 * and the click handler from the live widget at each query and keep no copy.
 */
#include "vcl/AccessibleControls.h"

#include <QAccessible>

#include "vcl/AccessibleClickable.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"

namespace {

// Role and press action follow the click handler as it is when asked, not as it was when the
// screen reader first saw the label.
class AccessibleLabel : public AccessibleClickable {
public:
    explicit AccessibleLabel(TLabel* label) : AccessibleClickable(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return clicks() ? QAccessible::Button : QAccessible::StaticText;
    }
    // Only the name is replaced; other texts, such as the description, still come from the base
    // class.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? label()->Caption() : AccessibleClickable::text(t);
    }

protected:
    // With no handler set, role() reports plain text and the base class neither lists nor performs
    // a press.
    bool clicks() const override { return bool(label()->OnClick); }

private:
    TLabel* label() const { return static_cast<TLabel*>(widget()); }
};

class AccessibleGroupBox : public QAccessibleWidget {
public:
    explicit AccessibleGroupBox(TGroupBox* box) : QAccessibleWidget(box, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<TGroupBox*>(widget())->Caption()
                                      : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleControl(const QString&, QObject* object) {
    if (auto* label = qobject_cast<TLabel*>(object)) return new AccessibleLabel(label);
    if (auto* box = qobject_cast<TGroupBox*>(object)) return new AccessibleGroupBox(box);
    // Null tells Qt that this factory does not serve the object, so it looks further.
    return nullptr;
}

}  // namespace

void makeControlsAccessible() {
    QAccessible::installFactory(accessibleControl);
}
