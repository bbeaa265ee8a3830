#include "vcl/MessageBox.h"

namespace {
MessageBoxes::Interceptor& interceptor() {
    static MessageBoxes::Interceptor taken;
    return taken;
}
}  // namespace

void MessageBoxes::show(const Box& box) {
    if (interceptor()) {
        interceptor()(box);
        return;
    }
    QMessageBox message(box.icon, box.title, box.text, QMessageBox::Ok);
    // Messages name files and carry components' texts: shown as written, never as markup.
    message.setTextFormat(Qt::PlainText);
    message.setWindowModality(Qt::ApplicationModal);
    message.exec();
}

void MessageBoxes::setInterceptor(Interceptor taken) {
    interceptor() = std::move(taken);
}
