// The one-shot actions: emergency stop, melody, sound, battery and motor power.
#include <array>
#include <utility>

#include "Unit1.h"

void TForm1::Label9Click(QObject*) {
    kiwa->EmergencyStop();
}

void TForm1::Label5Click(QObject*) {
    // Frequency in hertz and duration of each tone, in playing order.
    static constexpr std::array<std::pair<short, short>, 11> melody{{
        {880, 20},
        {988, 20},
        {1047, 20},
        {1175, 20},
        {1319, 40},
        {1319, 40},
        {1397, 20},
        {1397, 20},
        {1397, 20},
        {1397, 20},
        {1319, 40},
    }};
    for (const auto& [frequency, duration] : melody) kiwa->SoundTone(frequency, duration);
}

// Numbers reach the brick as 16-bit values: a box's value keeps its low 16 bits.
void TForm1::Label6Click(QObject*) {
    kiwa->SoundPreset(static_cast<short>(SpinEdit1->Value()));
}

void TForm1::Label8Click(QObject*) {
    SpinEdit2->setValue(kiwa->BatteryLevel());
    kiwa->SoundPreset(5);
}

void TForm1::Label10Click(QObject*) {
    kiwa->MotorsPower(QStringLiteral("012"), 2, static_cast<short>(SpinEdit3->Value()));
    kiwa->SoundPreset(5);
}
