#pragma once

#include <functional>

#include "FormFixture.h"
#include "plugin/VirtualBrickObject.h"
#include "ui/BrickWindow.h"

// Kiwa's window, shown offscreen, freshly started with the virtual brick as its component, its
// window beside it and the arena as its scene, with a chosen seed. The brick's wall clock is
// stopped: brick time moves only when the test runs it.
class BrickForm {
public:
    explicit BrickForm(std::uint32_t seed);

    TForm1& form() { return window_.form(); }
    vbrick::VirtualBrick& brick() { return object_->brick(); }
    vbrick::Simulation& simulation() { return brick().simulation(); }
    const vbrick::World& world() { return simulation().world(); }
    const vbrick::BrickEngine& engine() { return simulation().engine(); }
    // The brick's dispatch, which Kiwa and the brick window call alike.
    vbrick::BrickDispatch& dispatch() { return object_->dispatch(); }
    // The brick window, once Kiwa's window is on the screen.
    vbrick::BrickWindow& brickWindow();
    // The message boxes the window has shown: each is an error that reached the user.
    const std::vector<MessageBoxes::Box>& boxes() const { return window_.boxes(); }

    void click(QWidget* widget) { window_.click(widget); }
    // The connection check, then a click on the program's label: the program is downloaded, and
    // the brick window, at its next frame, puts the vehicle into the program's scene.
    void load(TLabel* program);
    void start() { click(form().Label12); }

    // Runs brick time in steps of stepMs, calling each after every step.
    void run(int ms, const std::function<void()>& each = {}, int stepMs = 10);

private:
    vbrick::VirtualBrickObject* object_ = nullptr;
    FormFixture window_;
};
