/*
 * Puts a live TForm1 on the screen for one test and takes it down again. The public constructors
 * meet in the private one, which registers the component class and diverts message boxes into
 * boxes_ before it builds, shows and activates the form. Mouse clicks then go to a single widget,
 * while keys go to the form's window handle.
 */
#include "FormFixture.h"

#include "vcl/Application.h"

FormFixture::FormFixture() : FormFixture(std::make_shared<ComponentScript>(), {}, {}) {}

FormFixture::FormFixture(ComponentRegistry::Creator creator,
                         const std::function<void()>& beforeShow)
    : FormFixture(nullptr, std::move(creator), beforeShow) {}

FormFixture::FormFixture(std::shared_ptr<ComponentScript> script,
                         ComponentRegistry::Creator creator,
                         const std::function<void()>& beforeShow)
    : script_(std::move(script)) {
    // Registration comes before TForm1 is made, so that a component requested from then on comes
    // from this script or creator.
    ComponentRegistry::instance().registerClass(
        CLASS_Spirit, script_ ? scriptedComponent(script_) : std::move(creator));
    MessageBoxes::setInterceptor([this](const MessageBoxes::Box& box) { boxes_.push_back(box); });
    form_ = std::make_unique<TForm1>();
    TOleControl::createWindowHandles(form_.get());
    if (beforeShow) beforeShow();
    form_->show();
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get())) qWarning("the window did not become active");
}

FormFixture::~FormFixture() {
    // The form goes first, while the interceptor and the class are still in place; a box shown
    // during its destruction still lands in boxes_. The interceptor holds this and must not
    // outlive the fixture.
    form_.reset();
    MessageBoxes::setInterceptor({});
    ComponentRegistry::instance().unregisterClass(CLASS_Spirit);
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
    // A held key repeats its press through the window system, as a real key does.
    QTest::simulateEvent(form_->windowHandle(), true, key, modifiers, QString(), true);
}

void FormFixture::keyRelease(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyRelease(form_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}
