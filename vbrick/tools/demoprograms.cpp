/*
 * Records small robot programs step by step into a BrickEngine and starts them. The two public
 * functions select the slot, open task 0, let helpers append steps through act, then close the
 * task and run it. The helpers rely on that open task and keep no state of their own, so a helper
 * can also be nested in a block its caller has opened.
 */
#include "demoprograms.h"

namespace vbrick {

namespace {

// Operands travel as 16-bit numbers, a source followed by its value: {sensorReading, 1, greater,
// constant, kThreshold} asks whether sensor 1 reads above the threshold.
constexpr auto constant = static_cast<std::int16_t>(Source::Constant);
constexpr auto sensorReading = static_cast<std::int16_t>(Source::SensorReading);
constexpr auto greater = static_cast<std::int16_t>(Relation::Greater);
constexpr auto less = static_cast<std::int16_t>(Relation::Less);

constexpr std::int16_t kThreshold = Brick::kDarkBelowPercent;

// Flips are relative, so the direction is set to forward first. In each pass the first flip
// reverses motor 2 for the turn and the second restores it, so the next side starts straight.
void square(BrickEngine& e, std::int16_t sides) {
    e.act(Op::MotorsForward, "012", {});
    e.act(Op::MotorsOn, "012", {});
    e.act(Op::RepeatBlockBegin, {constant, sides});
    e.act(Op::PauseFor, {constant, 200});
    e.act(Op::MotorsFlip, "2", {});
    e.act(Op::PauseFor, {constant, 110});
    e.act(Op::MotorsFlip, "2", {});
    e.act(Op::RepeatBlockEnd, {});
    e.act(Op::MotorsOff, "012", {});
}

void toTheSheetsEdge(BrickEngine& e) {
    e.act(Op::SensorKind, {1, 3});
    e.act(Op::AuxiliarySetting, {constant, 2});
    e.act(Op::MotorsOn, "02", {});
    // The loop ends once the reading is at or below the threshold.
    e.act(Op::WhileBlockBegin, {sensorReading, 1, greater, constant, kThreshold});
    e.act(Op::PauseFor, {constant, 1});
    e.act(Op::WhileBlockEnd, {});
    e.act(Op::MotorsOff, "02", {});
    e.act(Op::SoundPreset, {5});
}

// Steers by the band's edge: one motor drives on dark and the other on bright, so the vehicle
// keeps swinging back to it.
void alongTheTrack(BrickEngine& e) {
    e.act(Op::SensorKind, {1, 3});
    e.act(Op::AuxiliarySetting, {constant, 2});
    e.act(Op::RepeatBlockBegin, {constant, 0});
    e.act(Op::IfBlockBegin, {sensorReading, 1, less, constant, kThreshold});
    e.act(Op::MotorsOn, "0", {});
    e.act(Op::MotorsOff, "2", {});
    e.act(Op::IfBlockElse, {});
    e.act(Op::MotorsOn, "2", {});
    e.act(Op::MotorsOff, "0", {});
    e.act(Op::IfBlockEnd, {});
    e.act(Op::RepeatBlockEnd, {});
}

void alongTheLine(BrickEngine& e) {
    e.act(Op::SensorKind, {0, 3});
    e.act(Op::SensorKind, {2, 3});
    e.act(Op::RepeatBlockBegin, {constant, 0});
    e.act(Op::IfBlockBegin, {sensorReading, 0, less, constant, kThreshold});
    e.act(Op::MotorsOff, "0", {});
    e.act(Op::MotorsOn, "2", {});
    e.act(Op::IfBlockElse, {});
    // Sensor 2 is asked only when sensor 0 is not dark, so sensor 0 decides if both are.
    e.act(Op::IfBlockBegin, {sensorReading, 2, less, constant, kThreshold});
    e.act(Op::MotorsOn, "0", {});
    e.act(Op::MotorsOff, "2", {});
    e.act(Op::IfBlockElse, {});
    e.act(Op::MotorsOn, "02", {});
    e.act(Op::IfBlockEnd, {});
    e.act(Op::IfBlockEnd, {});
    e.act(Op::RepeatBlockEnd, {});
}

void countTheBars(BrickEngine& e) {
    e.act(Op::SensorKind, {1, 3});
    e.act(Op::AuxiliarySetting, {constant, 2});
    e.act(Op::MotorsOn, "02", {});
    e.act(Op::RepeatBlockBegin, {constant, 5});
    e.act(Op::WhileBlockBegin, {sensorReading, 1, greater, constant, kThreshold});
    e.act(Op::PauseFor, {constant, 1});
    e.act(Op::WhileBlockEnd, {});
    e.act(Op::SoundTone, {880, 20});
    // Waits until the bar is left; otherwise the next pass would count the same bar again.
    e.act(Op::WhileBlockBegin, {sensorReading, 1, less, constant, kThreshold});
    e.act(Op::PauseFor, {constant, 1});
    e.act(Op::WhileBlockEnd, {});
    e.act(Op::RepeatBlockEnd, {});
    e.act(Op::MotorsOff, "02", {});
}

}  // namespace

void startDemoProgram(BrickEngine& engine, BuiltInScene scene) {
    engine.programSlot(1);
    engine.taskBegin(0);
    switch (scene) {
        case BuiltInScene::Arena:
            square(engine, 4);
            break;
        case BuiltInScene::WhiteSheet:
            toTheSheetsEdge(engine);
            break;
        case BuiltInScene::DarkTrack:
            alongTheTrack(engine);
            break;
        case BuiltInScene::TwoSensorLine:
            alongTheLine(engine);
            break;
        case BuiltInScene::GreenBars:
            countTheBars(engine);
            break;
    }
    engine.taskEnd();
    engine.taskRun(0);
}

void startEndlessSquare(BrickEngine& engine) {
    engine.programSlot(1);
    engine.taskBegin(0);
    // A count of 0 repeats without end.
    engine.act(Op::RepeatBlockBegin, {constant, 0});
    square(engine, 4);
    engine.act(Op::RepeatBlockEnd, {});
    engine.taskEnd();
    engine.taskRun(0);
}

}  // namespace vbrick
