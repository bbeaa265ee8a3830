/*
 * Declares the window class that ties the form description to the brick component. Construction
 * fills the public widget pointers from ui_ and stores callbacks made by handler() in the widgets'
 * event members. A program click takes a longer path: it goes through download(), which is given a
 * slot number and a member function that issues the program's own calls.
 */
#pragma once

#include "SPIRITLib_TLB.h"
#include "ui_Unit1.h"
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/SpinEdit.h"

// Kiwa's one window: the connection check, the drive pad, the one-shot actions and the program
// downloads, each a handler that calls the brick in a fixed order.
class TForm1 : public TForm {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // These pointers are copies of the ones in ui_, set once by bindFields(); they are not usable
    // before that and do not own the widgets.
    TButton* Button1;
    TSpirit* kiwa;
    TLabel* Label9;
    TPanel* Panel1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label19;
    TPanel* Panel2;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label8;
    TLabel* Label10;
    TSpinEdit* SpinEdit1;
    TSpinEdit* SpinEdit2;
    TSpinEdit* SpinEdit3;
    TGroupBox* GroupBox1;
    TLabel* Label7;
    TLabel* Label11;
    TLabel* Label12;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label17;
    TLabel* Label18;
    TLabel* Label16;
    TLabel* Label20;

    void FormClose(QObject* Sender, TCloseAction& Action);
    // Key arrives by reference because the event type passes it that way; neither key handler
    // changes it.
    void FormKeyDown(QObject* Sender, quint16& Key, TShiftState Shift);
    void FormKeyUp(QObject* Sender, quint16& Key, TShiftState Shift);
    void Button1Click(QObject* Sender);

    void Label1MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Label2MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Label3MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Label4MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Label1MouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    void Label9Click(QObject* Sender);
    void Label5Click(QObject* Sender);
    void Label6Click(QObject* Sender);
    void Label8Click(QObject* Sender);
    void Label10Click(QObject* Sender);

    void Label7Click(QObject* Sender);
    void Label13Click(QObject* Sender);
    void Label14Click(QObject* Sender);
    void Label15Click(QObject* Sender);
    void Label11Click(QObject* Sender);
    void Label18Click(QObject* Sender);
    void Label16Click(QObject* Sender);
    void Label20Click(QObject* Sender);
    void Label12Click(QObject* Sender);
    void Label17Click(QObject* Sender);

private:
    void bindFields();
    void bindWindowEvents();
    void bindDrivePad();
    void bindActions();
    void bindPrograms();
    // Turns a member function into a callable that fits an event. Args is deduced from the method,
    // so for FormClose it is QObject* and TCloseAction&, and the reference reaches the method
    // uncopied. The callable captures this, so it must not be called after the form is gone.
    template <class... Args>
    auto handler(void (TForm1::*method)(Args...)) {
        return [this, method](Args... args) { (this->*method)(args...); };
    }

    // The download frame: link, slot, task definition around a program body, confirmation.
    enum class AfterRefusal { End, Sound };
    // The body runs only if the brick accepts the task. After a refusal, End returns silently,
    // while Sound still plays the confirmation.
    void download(short slot, void (TForm1::*body)(),
                  AfterRefusal afterRefusal = AfterRefusal::End);
    // A body issues only the calls between TaskBegin and TaskEnd, and must close each block it
    // opens.
    void twiceForwardBody();
    void squareBody();
    void obstacleBody();
    void sheetBody();
    void trackRightBody();
    void trackEitherWayBody();
    void twoSensorTrackBody();
    void greenBarBody();

    Ui::TForm1 ui_;
};
