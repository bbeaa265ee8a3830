#include "BrickForm.h"

#include <QApplication>

#include "ui/BrickWindow.h"

BrickForm::BrickForm(std::uint32_t seed)
    : window_(
          [this, seed] {
              auto object = std::make_unique<vbrick::VirtualBrickObject>(
                  vbrick::VirtualBrickOptions{vbrick::BuiltInScene::Arena, seed, true});
              object_ = object.get();
              return object;
          },
          [this] {
              brick().clock().stop();
              // The brick window opens first, so that Kiwa's window, shown next, is the active
              // one, as the window manager keeps it on a desktop.
              QCoreApplication::processEvents();
          }) {}

void BrickForm::load(TLabel* program) {
    click(form().Button1);
    click(program);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* brickWindow = qobject_cast<vbrick::BrickWindow*>(window)) brickWindow->refresh();
    }
}

void BrickForm::run(int ms, const std::function<void()>& each, int stepMs) {
    for (int done = 0; done < ms; done += stepMs) {
        simulation().advance(std::min(stepMs, ms - done));
        if (each) each();
    }
}
