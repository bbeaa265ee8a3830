#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

// The brick-control interface as both sides know it: the proxy that calls it and the component
// that serves it. Plain C++, so the brick's engine uses it without Qt.
namespace spirit {

// The brick's sizes and value ranges, named once for the checks and for the code that acts.
inline constexpr int kMotorCount = 3;
inline constexpr int kMaxPower = 7;
inline constexpr int kSensorCount = 3;
inline constexpr int kVariableCount = 32;
inline constexpr int kTaskCount = 10;
inline constexpr int kSlotCount = 5;
inline constexpr int kPresetCount = 6;
inline constexpr int kMinToneHertz = 20;
inline constexpr int kMaxToneHertz = 20000;
inline constexpr int kMaxInt16 = std::numeric_limits<std::int16_t>::max();

// Where a value comes from: the pair (source, number) names it.
enum class Source : std::int16_t {
    Variable = 0,       // number: variable 0 to 31
    Constant = 2,       // number: the value itself
    Random = 4,         // number n: a random value from 0 to n-1
    SensorReading = 9,  // number: sensor 0 to 2, read in its mode
    SensorState = 13,   // number: sensor 0 to 2, read as 0 or 1
};

// How a block condition compares its two values.
enum class Relation : std::int16_t { Greater = 0, Less = 1, Equal = 2, NotEqual = 3 };

enum class SensorKind : std::int16_t { None = 0, Touch = 1, Light = 3 };
enum class SensorMode : std::int16_t { State = 1, Percent = 4 };

// What the display shows, chosen by AuxiliarySetting.
enum class Display : std::int16_t {
    ClockSeconds = 0,
    Sensor0 = 1,
    Sensor1 = 2,
    Sensor2 = 3,
    Slot = 4
};

// How an operation's arguments are checked, one rule per argument in call order. A Value or a
// Source takes two arguments, the source and the number; a Value's range applies to constants.
struct ArgumentRule {
    enum class Kind { Motors, Free, Number, OneOf, Source, Value };

    Kind kind = Kind::Free;
    std::string_view what;
    int low = 0;
    int high = 0;
    std::vector<std::int16_t> choices;

    // How many of the call's arguments the rule takes.
    int width() const { return kind == Kind::Source || kind == Kind::Value ? 2 : 1; }
};

inline ArgumentRule motors() {
    return {ArgumentRule::Kind::Motors, {}, 0, 0, {}};
}
inline ArgumentRule unchecked() {
    return {ArgumentRule::Kind::Free, {}, 0, 0, {}};
}
inline ArgumentRule number(std::string_view what, int low, int high) {
    return {ArgumentRule::Kind::Number, what, low, high, {}};
}
inline ArgumentRule oneOf(std::string_view what, std::vector<std::int16_t> choices) {
    return {ArgumentRule::Kind::OneOf, what, 0, 0, std::move(choices)};
}
inline ArgumentRule source() {
    return {ArgumentRule::Kind::Source, {}, 0, 0, {}};
}
inline ArgumentRule value(std::string_view what, int low, int high) {
    return {ArgumentRule::Kind::Value, what, low, high, {}};
}

// Every operation once: name, member number, answer, parameters with their names as the proxy
// declares them (integers travel as 16-bit numbers, motor lists as texts), the parameter names
// alone, whether a task definition records it or it acts at once, its argument rules, and the
// German line the brick's program listing shows for a recorded step. In a listing line, {motors}
// stands for the motor list and {i} for argument i after it; {i:kind} formats it: value (the
// source i and number i+1), seconds, time (a pause), count (a repeat), preset, kind (of sensor),
// mode, relation, display. The behaviour lives in the engine.
#define KIWA_SPIRIT_OPERATIONS(X)                                                                  \
    X(TaskEnd, 6, short, (), (), Immediate, (), "")                                                \
    X(TaskRun, 14, bool, (short task), (task), Immediate,                                          \
      (number("ungültige Aufgabe", 0, kTaskCount - 1)), "")                                        \
    X(TaskHalt, 15, bool, (short task), (task), Immediate,                                         \
      (number("ungültige Aufgabe", 0, kTaskCount - 1)), "")                                        \
    X(MotorsOn, 17, bool, (const QString& motors), (motors), Recorded, (motors()), "{motors} an")  \
    X(MotorsOff, 18, bool, (const QString& motors), (motors), Recorded, (motors()),                \
      "{motors} aus")                                                                              \
    X(MotorsForward, 19, bool, (const QString& motors), (motors), Recorded, (motors()),            \
      "{motors} vorwärts")                                                                         \
    X(MotorsBackward, 20, bool, (const QString& motors), (motors), Recorded, (motors()),           \
      "{motors} rückwärts")                                                                        \
    X(MotorsPower, 21, bool, (const QString& motors, short source, short number),                  \
      (motors, source, number), Recorded, (motors(), value("ungültige Leistung", 0, kMaxPower)),   \
      "{motors} Leistung {0:value}")                                                               \
    X(LinkOpen, 22, bool, (), (), Immediate, (), "")                                               \
    X(SoundTone, 23, bool, (short frequency, short duration), (frequency, duration), Recorded,     \
      (number("ungültige Frequenz", kMinToneHertz, kMaxToneHertz),                                 \
       number("ungültige Dauer", 1, kMaxInt16)),                                                   \
      "Ton {0} Hz, {1:seconds}")                                                                   \
    X(SoundPreset, 24, bool, (short sound), (sound), Recorded,                                     \
      (number("ungültiger Klang", 0, kPresetCount - 1)), "Klang {0} ({0:preset})")                 \
    X(VariableAssign, 25, bool, (short variable, short source, short number),                      \
      (variable, source, number), Recorded,                                                        \
      (number("ungültige Variable", 0, kVariableCount - 1), source()), "Variable {0} = {1:value}") \
    X(VariableAdd, 27, bool, (short variable, short source, short number),                         \
      (variable, source, number), Recorded,                                                        \
      (number("ungültige Variable", 0, kVariableCount - 1), source()),                             \
      "Erhöhe Variable {0} um {1:value}")                                                          \
    X(AuxiliarySetting, 32, bool, (short source, short number), (source, number), Recorded,        \
      (value("ungültige Anzeige", 0, static_cast<int>(Display::Slot))), "Anzeige: {0:display}")    \
    X(BatteryLevel, 36, short, (), (), Immediate, (), "")                                          \
    X(ProbeC, 37, bool, (), (), Immediate, (), "")                                                 \
    X(EmergencyStop, 38, bool, (), (), Immediate, (), "")                                          \
    X(TaskBegin, 39, bool, (short task), (task), Immediate,                                        \
      (number("ungültige Aufgabe", 0, kTaskCount - 1)), "")                                        \
    X(SensorKind, 42, bool, (short sensor, short kind), (sensor, kind), Recorded,                  \
      (number("ungültiger Sensor", 0, kSensorCount - 1), oneOf("ungültige Sensorart", {0, 1, 3})), \
      "Sensor {0}: {1:kind}")                                                                      \
    X(SensorScaling, 43, bool, (short sensor, short mode, short third), (sensor, mode, third),     \
      Recorded,                                                                                    \
      (number("ungültiger Sensor", 0, kSensorCount - 1), oneOf("ungültige Messart", {1, 4}),       \
       unchecked()),                                                                               \
      "Sensor {0} meldet: {1:mode}")                                                               \
    X(MotorsFlip, 45, bool, (const QString& motors), (motors), Recorded, (motors()),               \
      "{motors} umkehren")                                                                         \
    X(ProgramSlot, 48, bool, (short slot), (slot), Immediate,                                      \
      (number("ungültiger Programmplatz", 0, kSlotCount - 1)), "")                                 \
    X(IfBlockElse, 51, bool, (), (), Recorded, (), "Sonst")                                        \
    X(IfBlockEnd, 52, bool, (), (), Recorded, (), "Ende Wenn")                                     \
    X(RepeatBlockEnd, 53, bool, (), (), Recorded, (), "Ende Wiederhole")                           \
    X(WhileBlockEnd, 54, bool, (), (), Recorded, (), "Ende Solange")                               \
    X(IfBlockBegin, 55, bool,                                                                      \
      (short source1, short number1, short relation, short source2, short number2),                \
      (source1, number1, relation, source2, number2), Recorded,                                    \
      (source(), number("ungültiger Vergleich", 0, 3), source()),                                  \
      "Wenn {0:value} {2:relation} {3:value}")                                                     \
    X(WhileBlockBegin, 56, bool,                                                                   \
      (short source1, short number1, short relation, short source2, short number2),                \
      (source1, number1, relation, source2, number2), Recorded,                                    \
      (source(), number("ungültiger Vergleich", 0, 3), source()),                                  \
      "Solange {0:value} {2:relation} {3:value}")                                                  \
    X(PauseFor, 59, bool, (short source, short time), (source, time), Recorded,                    \
      (value("ungültige Zeit", 0, kMaxInt16)), "Warte {0:time}")                                   \
    X(RepeatBlockBegin, 60, bool, (short source, short count), (source, count), Recorded,          \
      (value("ungültige Anzahl", 0, kMaxInt16)), "Wiederhole {0:count}")                           \
    X(ProbeB, 77, bool, (), (), Immediate, (), "")                                                 \
    X(ProbeA, 79, bool, (), (), Immediate, (), "")                                                 \
    X(LinkClose, 85, bool, (), (), Immediate, (), "")

// The component's events: name, member number, parameters after the sender.
#define KIWA_SPIRIT_EVENTS(X)                           \
    X(OnInputChange, 1, (short, short))                 \
    X(OnVariableChange, 2, (short, short))              \
    X(OnRetransmitInfo, 3, (short))                     \
    X(OnDownloadDone, 4, (short, short))                \
    X(OnDownloadTime, 5, (int))                         \
    X(OnAsyncronBrickError, 6, (short, const QString&)) \
    X(OnDownloadSize, 7, (int))                         \
    X(OnDownloadTimeAndSize, 8, (int, int))             \
    X(OndownloadStatus, 9, (int, int, short))

enum class Op : std::int16_t {
#define KIWA_SPIRIT_ENUM(name, number, result, params, names, when, rules, listing) name = number,
    KIWA_SPIRIT_OPERATIONS(KIWA_SPIRIT_ENUM)
#undef KIWA_SPIRIT_ENUM
};

// Each event by member number.
enum class Event : std::int16_t {
#define KIWA_SPIRIT_EVENT_ENUM(name, number, params) name = number,
    KIWA_SPIRIT_EVENTS(KIWA_SPIRIT_EVENT_ENUM)
#undef KIWA_SPIRIT_EVENT_ENUM
};

struct Operation {
    Op op;
    std::string_view name;
    bool recorded;
    std::vector<ArgumentRule> rules;
    std::string_view listing;
};

// Every operation once, in the order of KIWA_SPIRIT_OPERATIONS.
const std::vector<Operation>& operations();
// The operation with that member number, or null.
const Operation* findOperation(int number);
// The operation's place in operations(): tables that add to each operation, as the wire kinds
// and the component's routes do, are built from KIWA_SPIRIT_OPERATIONS in the same order and
// reached by it.
std::size_t operationIndex(const Operation& operation);
const Operation& operation(Op op);

// The operation's name as callers know it, e.g. "MotorsOn"; it also names it in the journal.
inline std::string_view operationName(Op op) {
    return operation(op).name;
}
// Whether the first argument is a motor list.
bool takesMotorList(Op op);
// How many arguments a call passes, the motor list included.
int argumentCount(Op op);

}  // namespace spirit
