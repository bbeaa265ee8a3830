/*
 * Puts the brick's values into German wording, one phrase per call, with nothing kept between
 * calls. Some words come from the glossary as UTF-8 bytes, the others are literals here. A
 * sensor's phrase depends on its kind first and its mode second; a task is named by looking it up
 * among the ready-made programs.
 */
#include "ui/StateText.h"

#include <QLocale>

#include "engine/Glossary.h"
#include "world/ProgramScenes.h"

namespace vbrick {

namespace {

QString kindText(SensorKind kind) {
    switch (kind) {
        case SensorKind::Touch:
            return QString::fromUtf8(glossary::kTouchSensor);
        case SensorKind::Light:
            return QString::fromUtf8(glossary::kLightSensor);
        case SensorKind::None:
            break;
    }
    // Reached for None and also for a value outside the enum, so there is always a text.
    return QString::fromUtf8(glossary::kNoSensor);
}

}  // namespace

QString displayCaption(Display display) {
    switch (display) {
        case Display::ClockSeconds:
            return QStringLiteral("Uhr (Sekunden)");
        case Display::Sensor0:
        case Display::Sensor1:
        case Display::Sensor2:
            // The number comes from the enumerator's position, so reordering Display or inserting
            // a value before the sensors renumbers them on screen.
            return QStringLiteral("Sensor %1").arg(static_cast<int>(display) - 1);
        case Display::Slot:
            return QString::fromUtf8(glossary::kSlot);
    }
    return {};
}

QString motorText(const MotorState& motor) {
    return QStringLiteral("%1, %2, Leistung %3")
        .arg(motor.on ? QStringLiteral("an") : QStringLiteral("aus"),
             motor.forward ? QStringLiteral("vorwärts") : QStringLiteral("rückwärts"))
        .arg(motor.power);
}

QString sensorSetupText(const SensorState& sensor) {
    if (sensor.kind == SensorKind::None) return kindText(sensor.kind);
    return kindText(sensor.kind) + QStringLiteral(", ") +
           QString::fromUtf8(sensor.mode == SensorMode::Percent ? glossary::kPercentMode
                                                                : glossary::kStateMode);
}

QString sensorReadingText(const SensorState& sensor) {
    if (sensor.kind == SensorKind::None) return QStringLiteral("–");
    if (sensor.mode == SensorMode::Percent) return QStringLiteral("%1 %").arg(sensor.reading);
    // Outside percent mode the reading is a plain yes or no: anything but 0 counts as pressed for
    // touch and as dark for light.
    const bool set = sensor.reading != 0;
    if (sensor.kind == SensorKind::Touch) {
        return set ? QStringLiteral("gedrückt") : QStringLiteral("frei");
    }
    return set ? QStringLiteral("dunkel") : QStringLiteral("hell");
}

QString soundText(const Sound& sound) {
    if (sound.kind == Sound::Kind::Preset) {
        return QStringLiteral("Klang %1: %2")
            .arg(sound.preset)
            .arg(QString::fromUtf8(presetSound(sound.preset).name));
    }
    // The locale is fixed so that the decimal comma does not depend on the computer's settings:
    // 200 ms becomes 0.2 and then "0,20".
    const QLocale german(QLocale::German, QLocale::Germany);
    return QStringLiteral("Ton %1 Hz, %2 s")
        .arg(sound.hertz)
        .arg(german.toString(sound.durationMs / 1000.0, 'f', 2));
}

QString programName(const Task& task) {
    if (task.empty()) return QStringLiteral("kein Programm");
    const ReadyMadeProgram* readyMade = recogniseProgram(task);
    return readyMade ? readyMade->label : QStringLiteral("eigenes Programm");
}

}  // namespace vbrick
