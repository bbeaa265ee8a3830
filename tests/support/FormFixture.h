#pragma once

#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "KiwaTestMain.h"
#include "ScriptedComponent.h"
#include "Unit1.h"
#include "ole/Apartment.h"
#include "ole/ComponentRegistry.h"
#include "ole/Exceptions.h"
#include "vcl/Application.h"
#include "vcl/MessageBox.h"

// Kiwa's window, shown and active, with its message boxes taken, on the component registered
// for the brick's class while the fixture lives: a scripted one that records every call, or
// whatever a creator makes.
class FormFixture {
public:
    FormFixture();
    // beforeShow runs once the window's controls are created, before the window is shown.
    FormFixture(ComponentRegistry::Creator creator, const std::function<void()>& beforeShow);
    ~FormFixture();
    FormFixture(const FormFixture&) = delete;
    FormFixture& operator=(const FormFixture&) = delete;

    TForm1& form() { return *form_; }
    // The scripted component; only for a fixture made without a creator.
    ComponentScript& script() { return *script_; }
    QStringList calls() const { return script_->callTexts(); }
    // The message boxes the window has shown: each is an error that reached the user.
    const std::vector<MessageBoxes::Box>& boxes() const { return boxes_; }

    // Runs a successful connection check and forgets its calls.
    void unlock();
    // The next call of the named operation answers false, or fails with a component exception.
    void answerFalse(spirit::Op op) {
        script_->answerNext(static_cast<DispId>(op), Variant(false));
    }
    void fail(spirit::Op op);

    void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
    void keyPress(int key, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false);
    void keyRelease(int key, Qt::KeyboardModifiers modifiers = {});

private:
    FormFixture(std::shared_ptr<ComponentScript> script, ComponentRegistry::Creator creator,
                const std::function<void()>& beforeShow);

    OleApartment apartment_;
    std::shared_ptr<ComponentScript> script_;
    std::vector<MessageBoxes::Box> boxes_;
    std::unique_ptr<TForm1> form_;
};
