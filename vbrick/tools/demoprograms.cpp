#include "demoprograms.h"

namespace vbrick {

namespace {

constexpr auto constant = static_cast<std::int16_t>(Source::Constant);
constexpr auto sensorReading = static_cast<std::int16_t>(Source::SensorReading);
constexpr auto greater = static_cast<std::int16_t>(Relation::Greater);
constexpr auto less = static_cast<std::int16_t>(Relation::Less);

constexpr std::int16_t kThreshold = Brick::kDarkBelowPercent;

void square(BrickEngine& e, std::int16_t sides) {
    e.motorsForward("012");
    e.motorsOn("012");
    e.repeatBlockBegin(constant, sides);
    e.pauseFor(constant, 200);
    e.motorsFlip("2");
    e.pauseFor(constant, 110);
    e.motorsFlip("2");
    e.repeatBlockEnd();
    e.motorsOff("012");
}

void toTheSheetsEdge(BrickEngine& e) {
    e.sensorKind(1, 3);
    e.auxiliarySetting(constant, 2);
    e.motorsOn("02");
    e.whileBlockBegin(sensorReading, 1, greater, constant, kThreshold);
    e.pauseFor(constant, 1);
    e.whileBlockEnd();
    e.motorsOff("02");
    e.soundPreset(5);
}

void alongTheTrack(BrickEngine& e) {
    e.sensorKind(1, 3);
    e.auxiliarySetting(constant, 2);
    e.repeatBlockBegin(constant, 0);
    e.ifBlockBegin(sensorReading, 1, less, constant, kThreshold);
    e.motorsOn("0");
    e.motorsOff("2");
    e.ifBlockElse();
    e.motorsOn("2");
    e.motorsOff("0");
    e.ifBlockEnd();
    e.repeatBlockEnd();
}

void alongTheLine(BrickEngine& e) {
    e.sensorKind(0, 3);
    e.sensorKind(2, 3);
    e.repeatBlockBegin(constant, 0);
    e.ifBlockBegin(sensorReading, 0, less, constant, kThreshold);
    e.motorsOff("0");
    e.motorsOn("2");
    e.ifBlockElse();
    e.ifBlockBegin(sensorReading, 2, less, constant, kThreshold);
    e.motorsOn("0");
    e.motorsOff("2");
    e.ifBlockElse();
    e.motorsOn("02");
    e.ifBlockEnd();
    e.ifBlockEnd();
    e.repeatBlockEnd();
}

void countTheBars(BrickEngine& e) {
    e.sensorKind(1, 3);
    e.auxiliarySetting(constant, 2);
    e.motorsOn("02");
    e.repeatBlockBegin(constant, 5);
    e.whileBlockBegin(sensorReading, 1, greater, constant, kThreshold);
    e.pauseFor(constant, 1);
    e.whileBlockEnd();
    e.soundTone(880, 20);
    e.whileBlockBegin(sensorReading, 1, less, constant, kThreshold);
    e.pauseFor(constant, 1);
    e.whileBlockEnd();
    e.repeatBlockEnd();
    e.motorsOff("02");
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
    engine.repeatBlockBegin(constant, 0);
    square(engine, 4);
    engine.repeatBlockEnd();
    engine.taskEnd();
    engine.taskRun(0);
}

}  // namespace vbrick
