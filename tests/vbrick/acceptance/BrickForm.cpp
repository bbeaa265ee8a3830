#include "BrickForm.h"

BrickForm::BrickForm(vbrick::BuiltInScene scene, std::uint32_t seed)
    : window_(
          [this, scene, seed] {
              auto object = std::make_unique<vbrick::VirtualBrickObject>(
                  vbrick::VirtualBrickOptions{scene, seed, false});
              object_ = object.get();
              return object;
          },
          [this] { brick().clock().stop(); }) {}

void BrickForm::load(TLabel* program) {
    click(form().Button1);
    click(program);
}

void BrickForm::run(int ms, const std::function<void()>& each, int stepMs) {
    for (int done = 0; done < ms; done += stepMs) {
        simulation().advance(std::min(stepMs, ms - done));
        if (each) each();
    }
}
