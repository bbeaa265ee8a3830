/*
 * Builds the window, connects its controls to member functions and runs the connection check. The
 * constructor's order matters: the widgets are created first, then their pointers are copied into
 * the class's fields, and only then are handlers assigned, because the binding steps write through
 * those fields. From then on, control arrives through the events, and the handlers shown here pass
 * it on to the brick through kiwa. A successful check enables both panels and the program group.
 */
#include "Unit1.h"

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("Form1"));
    client()->setObjectName(QStringLiteral("Form1Client"));
    ui_.setupUi(client());
    bindFields();
    adoptDescription();
    bindWindowEvents();
    bindDrivePad();
    bindActions();
    bindPrograms();
}

void TForm1::bindFields() {
    Button1 = ui_.Button1;
    kiwa = ui_.kiwa;
    Label9 = ui_.Label9;
    Panel1 = ui_.Panel1;
    Label1 = ui_.Label1;
    Label2 = ui_.Label2;
    Label3 = ui_.Label3;
    Label4 = ui_.Label4;
    Label19 = ui_.Label19;
    Panel2 = ui_.Panel2;
    Label5 = ui_.Label5;
    Label6 = ui_.Label6;
    Label8 = ui_.Label8;
    Label10 = ui_.Label10;
    SpinEdit1 = ui_.SpinEdit1;
    SpinEdit2 = ui_.SpinEdit2;
    SpinEdit3 = ui_.SpinEdit3;
    GroupBox1 = ui_.GroupBox1;
    Label7 = ui_.Label7;
    Label11 = ui_.Label11;
    Label12 = ui_.Label12;
    Label13 = ui_.Label13;
    Label14 = ui_.Label14;
    Label15 = ui_.Label15;
    Label17 = ui_.Label17;
    Label18 = ui_.Label18;
    Label16 = ui_.Label16;
    Label20 = ui_.Label20;
}

void TForm1::bindWindowEvents() {
    OnClose = handler(&TForm1::FormClose);
    OnKeyDown = handler(&TForm1::FormKeyDown);
    OnKeyUp = handler(&TForm1::FormKeyUp);
    Button1->OnClick = handler(&TForm1::Button1Click);
}

void TForm1::bindDrivePad() {
    Label1->OnMouseDown = handler(&TForm1::Label1MouseDown);
    Label2->OnMouseDown = handler(&TForm1::Label2MouseDown);
    Label3->OnMouseDown = handler(&TForm1::Label3MouseDown);
    Label4->OnMouseDown = handler(&TForm1::Label4MouseDown);
    // All four pads share one release handler, because letting go means the same whichever
    // direction was pressed.
    for (TLabel* pad : {Label1, Label2, Label3, Label4}) {
        pad->OnMouseUp = handler(&TForm1::Label1MouseUp);
    }
    Label19->OnClick = handler(&TForm1::Button1Click);
}

void TForm1::bindActions() {
    Label9->OnClick = handler(&TForm1::Label9Click);
    Label5->OnClick = handler(&TForm1::Label5Click);
    Label6->OnClick = handler(&TForm1::Label6Click);
    Label8->OnClick = handler(&TForm1::Label8Click);
    Label10->OnClick = handler(&TForm1::Label10Click);
}

void TForm1::bindPrograms() {
    Label7->OnClick = handler(&TForm1::Label7Click);
    Label13->OnClick = handler(&TForm1::Label13Click);
    Label14->OnClick = handler(&TForm1::Label14Click);
    Label15->OnClick = handler(&TForm1::Label15Click);
    Label11->OnClick = handler(&TForm1::Label11Click);
    Label18->OnClick = handler(&TForm1::Label18Click);
    Label16->OnClick = handler(&TForm1::Label16Click);
    Label20->OnClick = handler(&TForm1::Label20Click);
    // The last two labels start and halt task 0; the eight above them each record a program.
    Label12->OnClick = handler(&TForm1::Label12Click);
    Label17->OnClick = handler(&TForm1::Label17Click);
}

void TForm1::FormClose(QObject*, TCloseAction&) {
    kiwa->LinkClose();
}

void TForm1::Button1Click(QObject*) {
    kiwa->LinkOpen();
    // The first LinkOpen's result is ignored; the link is opened again as the last test, and that
    // result counts. The || chain stops at the first failure, so if ProbeA fails, neither the
    // other probes nor the second LinkOpen run, and nothing gets enabled.
    if (!kiwa->ProbeA() || !kiwa->ProbeB() || !kiwa->ProbeC() || !kiwa->LinkOpen()) {
        Button1->setText(QStringLiteral("Verbindungsfehler"));
        return;
    }
    Button1->setText(QStringLiteral("OK"));
    Panel1->setEnabled(true);
    Panel2->setEnabled(true);
    GroupBox1->setEnabled(true);
    kiwa->SoundPreset(5);
    Button1->setEnabled(false);
}
