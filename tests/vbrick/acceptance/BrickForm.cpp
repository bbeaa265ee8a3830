#include "BrickForm.h"

#include "SpiritOperations.h"
#include "ole/ComponentRegistry.h"
#include "ole/OleControl.h"

BrickForm::BrickForm(vbrick::BuiltInScene scene, std::uint32_t seed) {
    ComponentRegistry::instance().registerClass(CLASS_Spirit, [this, scene, seed] {
        auto object = std::make_unique<vbrick::VirtualBrickObject>(
            vbrick::VirtualBrickOptions{scene, seed, false});
        object_ = object.get();
        return object;
    });
    MessageBoxes::setInterceptor([this](const MessageBoxes::Box& box) { boxes_.push_back(box); });
    form_ = std::make_unique<TForm1>();
    TOleControl::createWindowHandles(form_.get());
    brick().clock().stop();
    form_->show();
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get())) qWarning("the window did not become active");
}

BrickForm::~BrickForm() {
    form_.reset();
    MessageBoxes::setInterceptor({});
    ComponentRegistry::instance().unregisterClass(CLASS_Spirit);
}

void BrickForm::click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void BrickForm::load(TLabel* program) {
    click(form_->Button1);
    click(program);
}

void BrickForm::run(int ms, const std::function<void()>& each, int stepMs) {
    for (int done = 0; done < ms; done += stepMs) {
        simulation().advance(std::min(stepMs, ms - done));
        if (each) each();
    }
}
