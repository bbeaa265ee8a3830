#include "ui/Warning.h"

#include <QMessageBox>
#include <QTimer>

namespace vbrick {

namespace {

Warning::Sink& redirection() {
    static Warning::Sink sink;
    return sink;
}

}  // namespace

void Warning::show(QWidget* parent, const QString& text) {
    if (redirection()) {
        redirection()(text);
        return;
    }
    QMessageBox::warning(parent, QStringLiteral("Virtueller Baustein"), text);
}

void Warning::showLater(const QString& text) {
    QTimer::singleShot(0, [text] { show(nullptr, text); });
}

void Warning::redirect(Sink sink) {
    redirection() = std::move(sink);
}

}  // namespace vbrick
