#pragma once

// The brick's words: one word for one thing, the same in the brick window, its program listing,
// the runner's help and the manual pages. CONTRIBUTING.md lists them with what they mean. Kiwa's
// own captions ("Oder Cursor-Tasten", "STOP", "NOT-Aus") are the window's and stay as they are;
// the brick's texts take their words from them where they speak of the same thing.
namespace vbrick::glossary {

// Where a program is stored, 0 to 4, and one of the ten tasks in it.
inline constexpr const char* kSlot = "Programmplatz";
inline constexpr const char* kTask = "Aufgabe";
// The sensor kinds: the front bumper's switch, the light sensor looking at the floor.
inline constexpr const char* kNoSensor = "nicht angeschlossen";
inline constexpr const char* kTouchSensor = "Berührungssensor";
inline constexpr const char* kLightSensor = "Lichtsensor";
// What a sensor reports: its state, 0 or 1, or a percentage.
inline constexpr const char* kStateMode = "Zustand";
inline constexpr const char* kPercentMode = "Prozent";
// Brick time standing still in the brick window. Not "Anhalten": "STOP" halts the program and
// "NOT-Aus" stops everything, while a pause only holds the time.
inline constexpr const char* kPause = "Pause";
// One step of the program, as the listing counts them and "Schritt" runs one.
inline constexpr const char* kStep = "Schritt";
// The keys that drive, named as in Kiwa's window.
inline constexpr const char* kArrowKeys = "Cursor-Tasten";
// The brick's power switch in its window.
inline constexpr const char* kSwitchedOn = "eingeschaltet";

}  // namespace vbrick::glossary
