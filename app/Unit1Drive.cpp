// The drive pad and the arrow keys: a press sets the drive motors' directions and switches them
// on; a release switches them off.
#include "Unit1.h"
#include "vcl/VirtualKeys.h"

// The direction is set before the motors are switched on, so that they do not start in the
// direction left by an earlier press.
void TForm1::Label1MouseDown(QObject*, TMouseButton, TShiftState, int, int) {
    kiwa->MotorsForward(QStringLiteral("02"));
    kiwa->MotorsOn(QStringLiteral("02"));
}

void TForm1::Label2MouseDown(QObject*, TMouseButton, TShiftState, int, int) {
    kiwa->MotorsBackward(QStringLiteral("02"));
    kiwa->MotorsOn(QStringLiteral("02"));
}

// Motors 0 and 2 run in opposite directions, which turns the vehicle instead of driving it along.
// The left arrow key sends the same three calls.
void TForm1::Label3MouseDown(QObject*, TMouseButton, TShiftState, int, int) {
    kiwa->MotorsBackward(QStringLiteral("0"));
    kiwa->MotorsForward(QStringLiteral("2"));
    kiwa->MotorsOn(QStringLiteral("02"));
}

// The mirror image of the turn above: motor 2 backward, motor 0 forward.
void TForm1::Label4MouseDown(QObject*, TMouseButton, TShiftState, int, int) {
    kiwa->MotorsBackward(QStringLiteral("2"));
    kiwa->MotorsForward(QStringLiteral("0"));
    kiwa->MotorsOn(QStringLiteral("02"));
}

// Switches off just the two motors the pad uses; motor 1 keeps its state.
void TForm1::Label1MouseUp(QObject*, TMouseButton, TShiftState, int, int) {
    kiwa->MotorsOff(QStringLiteral("02"));
}

void TForm1::FormKeyDown(QObject*, quint16& Key, TShiftState) {
    switch (Key) {
        case VK_LEFT:
            kiwa->MotorsBackward(QStringLiteral("0"));
            kiwa->MotorsForward(QStringLiteral("2"));
            kiwa->MotorsOn(QStringLiteral("02"));
            break;
        case VK_UP:
            kiwa->MotorsForward(QStringLiteral("02"));
            kiwa->MotorsOn(QStringLiteral("02"));
            break;
        case VK_RIGHT:
            // The right arrow sets motor 0 before motor 2, unlike "RECHTS".
            kiwa->MotorsForward(QStringLiteral("0"));
            kiwa->MotorsBackward(QStringLiteral("2"));
            kiwa->MotorsOn(QStringLiteral("02"));
            break;
        case VK_DOWN:
            kiwa->MotorsBackward(QStringLiteral("02"));
            kiwa->MotorsOn(QStringLiteral("02"));
            break;
        // Other keys send nothing to the brick when pressed.
        default:
            break;
    }
}

// The key is not examined, so releasing any key stops the motors, even while an arrow is still
// held. Unlike the mouse release, this includes motor 1.
void TForm1::FormKeyUp(QObject*, quint16&, TShiftState) {
    kiwa->MotorsOff(QStringLiteral("012"));
}
