/*
 * Joins Kiwa's form to a virtual brick whose time the test drives. The creator passed to the
 * fixture builds the brick object and keeps a pointer to it, and the fixture's beforeShow hook
 * stops the clock before the window appears.
 */
#include "BrickForm.h"

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "ui/BrickWindow.h"

namespace {

vbrick::BrickWindow* findBrickWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<vbrick::BrickWindow*>(window)) return found;
    }
    return nullptr;
}

}  // namespace

BrickForm::BrickForm(std::uint32_t seed)
    : window_(
          [this, seed] {
              auto object = std::make_unique<vbrick::VirtualBrickObject>(
                  vbrick::VirtualBrickOptions{.scene = vbrick::BuiltInScene::Arena, .seed = seed});
              // Ownership passes to the caller; object_ only observes. It is declared before
              // window_, so its null initialiser has already run when this assigns it.
              object_ = object.get();
              return object;
          },
          [this] { brick().clock().stop(); }) {}

vbrick::BrickWindow& BrickForm::brickWindow() {
    // The brick window opens once Kiwa's window is on the screen.
    if (!QTest::qWaitFor([] { return findBrickWindow() != nullptr; })) {
        qFatal("the brick window did not open");
    }
    return *findBrickWindow();
}

void BrickForm::load(TLabel* program) {
    vbrick::BrickWindow& window = brickWindow();
    click(form().Button1);
    click(program);
    window.refresh();
}

void BrickForm::run(int ms, const std::function<void()>& each, int stepMs) {
    for (int done = 0; done < ms; done += stepMs) {
        // The last step is shortened to fit: 25 ms in steps of 10 advances 10, 10 and 5.
        simulation().advance(std::min(stepMs, ms - done));
        if (each) each();
    }
}
