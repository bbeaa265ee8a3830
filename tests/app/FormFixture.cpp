/*
 * Runs the form on a scripted component, drives it with mouse and key events and collects its
 * message boxes. The script is registered and the box interceptor set before the form is created,
 * and the form is destroyed before the interceptor is removed.
 */
#include "FormFixture.h"

#include "vcl/Application.h"

FormFixture::FormFixture()
    : script_(std::make_shared<ComponentScript>()), registration_(CLASS_Spirit, script_) {
    MessageBoxes::setInterceptor([this](const MessageBoxes::Box& box) { boxes_.push_back(box); });
    form_ = std::make_unique<TForm1>();
    TOleControl::createWindowHandles(form_.get());
    form_->show();
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get())) qWarning("the window did not become active");
}

FormFixture::~FormFixture() {
    // The interceptor holds this, so it has to go before boxes_ does, but only after the form can
    // raise no more boxes.
    form_.reset();
    MessageBoxes::setInterceptor({});
}

void FormFixture::unlock() {
    click(form_->Button1);
    script_->clearCalls();
}

void FormFixture::fail(spirit::Op op) {
    script_->failNext(static_cast<DispId>(op), [] {
        throw EOleException(QStringLiteral("Der Baustein antwortet nicht."), kSpiritErrorCode,
                            QStringLiteral("Baustein"));
    });
}

void FormFixture::click(QWidget* widget, Qt::MouseButton button) {
    QTest::mouseClick(widget, button, {}, widget->rect().center());
}

void FormFixture::keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    if (!autoRepeat) {
        QTest::keyPress(form_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
        return;
    }
    // A held key repeats its press; QtTest has no real-path call for that.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
    // Shared by all fixtures, so no two repeats in a test run carry the same time.
    static quint64 timestamp = 0;
    QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
    repeat.setTimestamp(++timestamp);
    QApplication::sendEvent(target, &repeat);
}

void FormFixture::keyRelease(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyRelease(form_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}
