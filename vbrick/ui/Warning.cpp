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
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Virtueller Baustein"), text,
                    QMessageBox::Ok, parent);
    // Warnings name files the user chose, such as "<h1>Gross.json": shown as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void Warning::showLater(const QString& text) {
    QTimer::singleShot(0, [text] { show(nullptr, text); });
}

void Warning::redirect(Sink sink) {
    redirection() = std::move(sink);
}

}  // namespace vbrick
