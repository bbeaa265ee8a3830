/*
 * Lets tests write brick programs as plain data. The helpers in the calls namespace build single
 * steps, which are collected in lists and joined with +. A list can be recorded into a task with
 * recordTask(), or its calls can be carried out one by one by the test. The helpers check nothing;
 * wrong values or unbalanced blocks come to light only where the calls are used.
 */
#pragma once

#include <QMetaType>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Recorder.h"

// A brick program written as the calls that record it, for test tables.
struct Call {
    vbrick::Op op = vbrick::Op::MotorsOff;
    std::string motors;
    // In the order the operation expects them. A value is usually a pair of source and number: 2,
    // 45 is the constant 45, while 0, 3 reads variable 3.
    std::vector<std::int16_t> args;
};
using Calls = std::vector<Call>;
// Needed so that Qt Test can use the types as table columns and QFETCH them.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Calls)

inline Calls operator+(Calls first, const Calls& second) {
    // The left list was passed by value, so the caller's own list stays unchanged.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

namespace calls {
using vbrick::Op;
inline Call on(std::string m) {
    return {Op::MotorsOn, std::move(m), {}};
}
inline Call off(std::string m) {
    return {Op::MotorsOff, std::move(m), {}};
}
inline Call forward(std::string m) {
    return {Op::MotorsForward, std::move(m), {}};
}
inline Call backward(std::string m) {
    return {Op::MotorsBackward, std::move(m), {}};
}
inline Call flip(std::string m) {
    return {Op::MotorsFlip, std::move(m), {}};
}
inline Call power(std::string m, std::int16_t s, std::int16_t n) {
    return {Op::MotorsPower, std::move(m), {s, n}};
}
inline Call assign(std::int16_t v, std::int16_t s, std::int16_t n) {
    return {Op::VariableAssign, {}, {v, s, n}};
}
inline Call add(std::int16_t v, std::int16_t s, std::int16_t n) {
    return {Op::VariableAdd, {}, {v, s, n}};
}
inline Call sensorKind(std::int16_t sensor, std::int16_t kind) {
    return {Op::SensorKind, {}, {sensor, kind}};
}
inline Call sensorScaling(std::int16_t sensor, std::int16_t mode) {
    // The third argument is fixed at 0; the tests vary only the sensor and the mode.
    return {Op::SensorScaling, {}, {sensor, mode, 0}};
}
inline Call preset(std::int16_t n) {
    return {Op::SoundPreset, {}, {n}};
}
inline Call tone(std::int16_t hz, std::int16_t d) {
    // The duration counts hundredths of a second: 2 gives a tone of 20 ms.
    return {Op::SoundTone, {}, {hz, d}};
}
inline Call display(std::int16_t s, std::int16_t n) {
    return {Op::AuxiliarySetting, {}, {s, n}};
}
inline Call pause(std::int16_t s, std::int16_t t) {
    return {Op::PauseFor, {}, {s, t}};
}
inline Call repeat(std::int16_t s, std::int16_t count) {
    return {Op::RepeatBlockBegin, {}, {s, count}};
}
inline Call repeatEnd() {
    return {Op::RepeatBlockEnd, {}, {}};
}
// Compares two values, each given as source and number, with the relation between them. The block
// has to be closed with whenEnd().
inline Call when(std::int16_t s1, std::int16_t n1, std::int16_t rel, std::int16_t s2,
                 std::int16_t n2) {
    return {Op::IfBlockBegin, {}, {s1, n1, rel, s2, n2}};
}
inline Call otherwise() {
    return {Op::IfBlockElse, {}, {}};
}
inline Call whenEnd() {
    return {Op::IfBlockEnd, {}, {}};
}
inline Call loopWhile(std::int16_t s1, std::int16_t n1, std::int16_t rel, std::int16_t s2,
                      std::int16_t n2) {
    return {Op::WhileBlockBegin, {}, {s1, n1, rel, s2, n2}};
}
inline Call whileEnd() {
    return {Op::WhileBlockEnd, {}, {}};
}
}  // namespace calls

inline void recordAll(vbrick::Recorder& recorder, const Calls& program) {
    // Neither begins nor ends the definition, so the recorder must already be recording.
    for (const Call& call : program) recorder.record(call.op, call.motors, call.args);
}

// The task that the calls record; they must form a complete, valid definition.
inline vbrick::Task recordTask(const Calls& program) {
    vbrick::Recorder recorder;
    recorder.begin(0);
    recordAll(recorder, program);
    return recorder.end();
}
