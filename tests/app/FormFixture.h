#pragma once

#include <QtTest>
#include <memory>
#include <vector>

#include "KiwaTestMain.h"
#include "ScriptedComponent.h"
#include "Unit1.h"
#include "ole/Apartment.h"
#include "ole/Exceptions.h"
#include "vcl/Application.h"
#include "vcl/MessageBox.h"

// Kiwa's window on a scripted component, shown and active, with its message boxes taken.
class FormFixture {
public:
    FormFixture();
    ~FormFixture();

    TForm1& form() { return *form_; }
    ComponentScript& script() { return *script_; }
    QStringList calls() const { return script_->callTexts(); }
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
    OleApartment apartment_;
    std::shared_ptr<ComponentScript> script_;
    ScriptedComponentRegistration registration_;
    std::vector<MessageBoxes::Box> boxes_;
    std::unique_ptr<TForm1> form_;
};
