#include "ui/Warning.h"

#include <QMessageBox>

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

void Warning::redirect(Sink sink) {
    redirection() = std::move(sink);
}

}  // namespace vbrick
