// The eight ready-made programs. Each click records one program as task 0 of a slot; the braces
// show the nesting of the blocks the brick records. Sources: 0 variable, 2 constant, 4 random,
// 9 sensor reading, 13 sensor state. Relations: 0 greater, 1 less, 2 equal, 3 not equal.
#include "Unit1.h"

namespace {
const QString kAllMotors = QStringLiteral("012");
const QString kDriveMotors = QStringLiteral("02");
const QString kMotor0 = QStringLiteral("0");
const QString kMotor2 = QStringLiteral("2");
}  // namespace

void TForm1::download(short slot, void (TForm1::*body)(), AfterRefusal afterRefusal) {
    kiwa->LinkOpen();
    kiwa->ProgramSlot(slot);
    if (kiwa->TaskBegin(0)) {
        (this->*body)();
        kiwa->TaskEnd();
    } else if (afterRefusal == AfterRefusal::End) {
        return;
    }
    kiwa->SoundPreset(5);
}

void TForm1::Label7Click(QObject*) {
    download(0, &TForm1::twiceForwardBody);
}
void TForm1::Label13Click(QObject*) {
    download(1, &TForm1::squareBody);
}
void TForm1::Label14Click(QObject*) {
    download(2, &TForm1::obstacleBody);
}
void TForm1::Label15Click(QObject*) {
    download(3, &TForm1::sheetBody);
}
void TForm1::Label11Click(QObject*) {
    download(4, &TForm1::trackRightBody);
}
void TForm1::Label18Click(QObject*) {
    download(4, &TForm1::trackEitherWayBody);
}
void TForm1::Label16Click(QObject*) {
    download(4, &TForm1::twoSensorTrackBody);
}
// The green-bar program confirms with the sound even when the brick refuses the task.
void TForm1::Label20Click(QObject*) {
    download(4, &TForm1::greenBarBody, AfterRefusal::Sound);
}

void TForm1::Label12Click(QObject*) {
    kiwa->TaskRun(0);
}

void TForm1::Label17Click(QObject*) {
    kiwa->TaskHalt(0);
    kiwa->MotorsOff(kAllMotors);
}

// "2 x VOR": two spurts forward with a stop between them.
void TForm1::twiceForwardBody() {
    kiwa->MotorsForward(kAllMotors);
    kiwa->RepeatBlockBegin(2, 2);
    {
        kiwa->MotorsOn(kAllMotors);
        kiwa->PauseFor(2, 50);
        kiwa->MotorsOff(kAllMotors);
        kiwa->PauseFor(2, 50);
    }
    kiwa->RepeatBlockEnd();
}

// "QUADRAT": four times straight on, then a turn with motor 2 reversed.
void TForm1::squareBody() {
    kiwa->MotorsForward(kAllMotors);
    kiwa->MotorsOn(kAllMotors);
    kiwa->RepeatBlockBegin(2, 4);
    {
        kiwa->PauseFor(2, 200);
        kiwa->MotorsFlip(kMotor2);
        kiwa->PauseFor(2, 110);
        kiwa->MotorsFlip(kMotor2);
    }
    kiwa->RepeatBlockEnd();
    kiwa->MotorsOff(kAllMotors);
}

// "BIS HINDERNIS FAHREN (5 x)": drive until the touch sensor 0 is pressed, back away, turn to a
// random side, five times.
void TForm1::obstacleBody() {
    kiwa->SensorKind(0, 1);
    kiwa->SensorScaling(0, 1, 0);
    kiwa->MotorsForward(kAllMotors);
    kiwa->MotorsOn(kAllMotors);
    kiwa->RepeatBlockBegin(2, 5);
    {
        kiwa->VariableAssign(1, 13, 0);
        kiwa->WhileBlockBegin(0, 1, 3, 2, 1);
        {
            kiwa->PauseFor(2, 1);
            kiwa->VariableAssign(1, 13, 0);
        }
        kiwa->WhileBlockEnd();
        kiwa->MotorsFlip(kAllMotors);
        kiwa->PauseFor(2, 100);
        kiwa->VariableAssign(2, 4, 100);
        kiwa->IfBlockBegin(0, 2, 0, 2, 50);
        { kiwa->MotorsFlip(kMotor0); }
        kiwa->IfBlockElse();
        { kiwa->MotorsFlip(kMotor2); }
        kiwa->IfBlockEnd();
        kiwa->PauseFor(2, 50);
        kiwa->MotorsForward(kAllMotors);
    }
    kiwa->RepeatBlockEnd();
    kiwa->MotorsOff(kAllMotors);
}

// "AUF BLATT FAHREN": straight on while sensor 1 reads above 45, then back off and turn right.
void TForm1::sheetBody() {
    kiwa->SensorKind(1, 3);
    kiwa->SensorScaling(1, 4, 0);
    kiwa->MotorsForward(kDriveMotors);
    kiwa->MotorsOn(kDriveMotors);
    kiwa->RepeatBlockBegin(2, 0);
    {
        kiwa->VariableAssign(1, 2, 100);
        kiwa->WhileBlockBegin(0, 1, 0, 2, 45);
        { kiwa->VariableAssign(1, 9, 1); }
        kiwa->WhileBlockEnd();
        kiwa->MotorsFlip(kDriveMotors);
        kiwa->PauseFor(2, 20);
        kiwa->MotorsFlip(kMotor0);
        kiwa->PauseFor(2, 20);
        kiwa->MotorsForward(kDriveMotors);
    }
    kiwa->RepeatBlockEnd();
    kiwa->MotorsOff(kAllMotors);
}

// "AUF SPUR FAHREN  (rechts herum)": straight on while sensor 1 reads below 45, then turn right
// until it reads 45 or less again.
void TForm1::trackRightBody() {
    kiwa->SensorKind(1, 3);
    kiwa->SensorScaling(1, 4, 0);
    kiwa->AuxiliarySetting(2, 2);
    kiwa->MotorsForward(kAllMotors);
    kiwa->MotorsOn(kDriveMotors);
    kiwa->RepeatBlockBegin(2, 0);
    {
        kiwa->VariableAssign(1, 2, 0);
        kiwa->WhileBlockBegin(0, 1, 1, 2, 45);
        { kiwa->VariableAssign(1, 9, 1); }
        kiwa->WhileBlockEnd();
        kiwa->MotorsFlip(kMotor2);
        kiwa->WhileBlockBegin(0, 1, 0, 2, 45);
        { kiwa->VariableAssign(1, 9, 1); }
        kiwa->WhileBlockEnd();
        kiwa->MotorsFlip(kMotor2);
    }
    kiwa->RepeatBlockEnd();
    kiwa->MotorsOff(kDriveMotors);
}

// "AUF SPUR FAHREN     (egal wie rum)": straight on while dark, then left for a while and right
// until dark again.
void TForm1::trackEitherWayBody() {
    kiwa->SensorKind(1, 3);
    kiwa->SensorScaling(1, 4, 0);
    kiwa->AuxiliarySetting(2, 2);
    kiwa->MotorsForward(kAllMotors);
    kiwa->MotorsOn(kDriveMotors);
    kiwa->RepeatBlockBegin(2, 0);
    {
        kiwa->VariableAssign(1, 2, 0);
        kiwa->WhileBlockBegin(0, 1, 1, 2, 45);
        { kiwa->VariableAssign(1, 9, 1); }
        kiwa->WhileBlockEnd();
        kiwa->MotorsFlip(kMotor0);
        kiwa->PauseFor(2, 20);
        kiwa->MotorsFlip(kDriveMotors);
        kiwa->VariableAssign(1, 2, 100);
        kiwa->WhileBlockBegin(0, 1, 0, 2, 45);
        { kiwa->VariableAssign(1, 9, 1); }
        kiwa->WhileBlockEnd();
        kiwa->MotorsFlip(kMotor2);
    }
    kiwa->RepeatBlockEnd();
    kiwa->MotorsOff(kDriveMotors);
}

// "AUF SPUR FAHREN (2 Lichtsensoren)": the sensor that sees the line decides the turn; variable 1
// holds the decision (-1 sensor 0, 1 sensor 2).
void TForm1::twoSensorTrackBody() {
    kiwa->SensorKind(0, 3);
    kiwa->SensorKind(2, 3);
    kiwa->SensorScaling(0, 4, 0);
    kiwa->SensorScaling(2, 4, 0);
    kiwa->MotorsForward(kDriveMotors);
    kiwa->MotorsOn(kDriveMotors);
    kiwa->RepeatBlockBegin(2, 0);
    {
        kiwa->VariableAssign(1, 2, 0);
        kiwa->WhileBlockBegin(0, 1, 2, 2, 0);
        {
            kiwa->IfBlockBegin(9, 0, 1, 2, 45);
            { kiwa->VariableAssign(1, 2, -1); }
            kiwa->IfBlockElse();
            {
                kiwa->IfBlockBegin(9, 2, 1, 2, 45);
                { kiwa->VariableAssign(1, 2, 1); }
                kiwa->IfBlockEnd();
            }
            kiwa->IfBlockEnd();
        }
        kiwa->WhileBlockEnd();
        kiwa->IfBlockBegin(0, 1, 2, 2, -1);
        {
            kiwa->MotorsFlip(kMotor0);
            kiwa->WhileBlockBegin(9, 0, 1, 2, 45);
            { kiwa->PauseFor(2, 1); }
            kiwa->WhileBlockEnd();
            kiwa->MotorsFlip(kMotor0);
        }
        kiwa->IfBlockElse();
        {
            kiwa->MotorsFlip(kMotor2);
            kiwa->WhileBlockBegin(9, 2, 1, 2, 45);
            { kiwa->PauseFor(2, 1); }
            kiwa->WhileBlockEnd();
            kiwa->MotorsFlip(kMotor2);
        }
        kiwa->IfBlockEnd();
    }
    kiwa->RepeatBlockEnd();
    kiwa->MotorsOff(kDriveMotors);
}

// "Stopp beim 4. grünen Balken": variable 1 counts the bars, variable 2 is 1 while sensor 0 is
// over one; a bar counts when the reading rises above 45 again.
void TForm1::greenBarBody() {
    kiwa->SensorKind(0, 3);
    kiwa->SensorScaling(0, 4, 0);
    kiwa->VariableAssign(1, 2, 0);
    kiwa->VariableAssign(2, 2, 0);
    kiwa->MotorsForward(kDriveMotors);
    kiwa->MotorsOn(kDriveMotors);
    kiwa->WhileBlockBegin(0, 1, 1, 2, 4);
    {
        kiwa->IfBlockBegin(0, 2, 2, 2, 0);
        {
            kiwa->IfBlockBegin(9, 0, 1, 2, 45);
            { kiwa->VariableAssign(2, 2, 1); }
            kiwa->IfBlockEnd();
        }
        kiwa->IfBlockElse();
        {
            kiwa->IfBlockBegin(9, 0, 0, 2, 45);
            {
                kiwa->VariableAssign(2, 2, 0);
                kiwa->VariableAdd(1, 2, 1);
            }
            kiwa->IfBlockEnd();
        }
        kiwa->IfBlockEnd();
    }
    kiwa->WhileBlockEnd();
    kiwa->MotorsOff(kDriveMotors);
}
