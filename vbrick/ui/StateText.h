#pragma once

#include <QString>

#include "engine/Brick.h"

namespace vbrick {

// The brick's state in words for the brick window, in German.

// What the brick's display shows, e.g. "Uhr (Sekunden)" or "Sensor 1".
QString displayCaption(Display display);
// E.g. "an, vorwärts, Leistung 7".
QString motorText(const MotorState& motor);
// E.g. "Licht, Prozent" or "nicht angeschlossen".
QString sensorSetupText(const SensorState& sensor);
// The latest reading as the sensor's mode gives it, e.g. "58 %", "dunkel", "gedrückt".
QString sensorReadingText(const SensorState& sensor);
// E.g. "Ton 880 Hz, 0,20 s" or "Klang 5: Schnell steigender Ton".
QString soundText(const Sound& sound);
// A stored program as a pupil knows it: a ready-made program by its label in Kiwa's window,
// e.g. "QUADRAT", any other as "eigenes Programm", and an empty task as "kein Programm".
// Compares the steps with every ready-made program, so callers keep the answer per download.
QString programName(const Task& task);

}  // namespace vbrick
