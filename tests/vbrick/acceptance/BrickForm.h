#pragma once

#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "KiwaTestMain.h"
#include "Unit1.h"
#include "component/VirtualBrickObject.h"
#include "ole/Apartment.h"
#include "vcl/Application.h"
#include "vcl/MessageBox.h"

// Kiwa's window, shown offscreen, with the virtual brick as its component in a chosen scene and
// seed. The brick's wall clock is stopped: brick time moves only when the test runs it.
class BrickForm {
public:
    BrickForm(vbrick::BuiltInScene scene, std::uint32_t seed);
    ~BrickForm();
    BrickForm(const BrickForm&) = delete;
    BrickForm& operator=(const BrickForm&) = delete;

    TForm1& form() { return *form_; }
    vbrick::VirtualBrick& brick() { return object_->brick(); }
    vbrick::Simulation& simulation() { return brick().simulation(); }
    const vbrick::World& world() { return simulation().world(); }
    const vbrick::BrickEngine& engine() { return simulation().engine(); }
    // The message boxes the window has shown: each is an error that reached the user.
    const std::vector<MessageBoxes::Box>& boxes() const { return boxes_; }

    void click(QWidget* widget);
    // The connection check, then a click on the program's label: the program is downloaded.
    void load(TLabel* program);
    void start() { click(form_->Label12); }

    // Runs brick time in steps of stepMs, calling each after every step.
    void run(int ms, const std::function<void()>& each = {}, int stepMs = 10);

private:
    OleApartment apartment_;
    vbrick::VirtualBrickObject* object_ = nullptr;
    std::vector<MessageBoxes::Box> boxes_;
    std::unique_ptr<TForm1> form_;
};
