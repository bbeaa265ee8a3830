// Random programs recorded on the brick and run for a bounded brick time: TaskBegin, steps with
// arguments mostly in range and blocks mostly well nested, TaskEnd, TaskRun, then brick time in
// slices. A refused step ends the definition; a definition of accepted steps is stored whole;
// the running program stays within its steps, errors only as task events, and the vehicle stays
// on the floor and out of walls and obstacles.
#include <typeinfo>

#include "BrickInvariants.h"
#include "FuzzInput.h"
#include "SmallScene.h"
#include "engine/BrickError.h"
#include "sim/Simulation.h"
#include "world/Collision.h"

namespace {

using namespace vbrick;

// These bound the work for one input: at most 120 attempts at a step, then at most 20 slices of 50
// ms, which is 1000 ms of brick time.
constexpr int kMostSteps = 120;
constexpr int kSliceMs = 50;
constexpr int kMostSlices = 20;

// Any 16-bit value, negative ones included, to reach the engine's range checks.
std::int16_t raw(FuzzInput& in) {
    return in.int16();
}

// One to three motors in any order, now and then any text.
std::string motorList(FuzzInput& in) {
    if (in.oneIn(32)) return in.text("0123 x", 4);
    std::string motors;
    for (const char motor : {'0', '1', '2'}) {
        // Each motor is in or out by its own draw and goes to any position, the end included. With
        // "0" already there, motor 1 at position 0 gives "10" and at position 1 gives "01".
        if (in.oneIn(2))
            motors.insert(motors.begin() + in.inRange(0, static_cast<int>(motors.size())), motor);
    }
    // If all three draws leave their motor out, motor 1 stands in, so an empty list does not come
    // from this path.
    return motors.empty() ? std::string("1") : motors;
}

// A source and number the checks take, now and then any pair.
std::pair<std::int16_t, std::int16_t> source(FuzzInput& in, int constantHigh) {
    if (in.oneIn(48)) return {raw(in), raw(in)};
    // The first number of the pair decides the range of the second, so both are drawn together.
    // Drawn apart, most pairs would be refused and programs would stay short.
    switch (in.inRange(0, 4)) {
        case 0:
            return {0, static_cast<std::int16_t>(in.inRange(0, spirit::kVariableCount - 1))};
        case 1:
            return {4, static_cast<std::int16_t>(in.inRange(1, 12))};
        case 2:
            return {9, static_cast<std::int16_t>(in.inRange(0, spirit::kSensorCount - 1))};
        case 3:
            return {13, static_cast<std::int16_t>(in.inRange(0, spirit::kSensorCount - 1))};
        default:
            // The caller sets the limit for constants to suit the operation, such as 100 for
            // comparisons but 4 for repeat counts.
            return {2, static_cast<std::int16_t>(in.inRange(0, constantHigh))};
    }
}

// One draw in 48 takes a raw value, which may still happen to lie in range; the engine alone
// decides whether the step is refused.
std::int16_t inRange(FuzzInput& in, int low, int high) {
    return in.oneIn(48) ? raw(in) : static_cast<std::int16_t>(in.inRange(low, high));
}

// Builds one random program and runs it. It keeps its own account of accepted steps and open
// blocks beside the engine's and compares the two. Call record() before run(), which starts the
// task that record() stored.
class Program {
public:
    // The callback holds this, so the object must stay where it was built; a copy or move would
    // leave the events going to the old one.
    explicit Program(FuzzInput& in) : in_(in), simulation_(smallScene(), in.word()) {
        BrickCallbacks callbacks;
        callbacks.taskEvent = [this](const TaskEvent& event) { events_.push_back(event); };
        simulation_.setCallbacks(callbacks);
    }

    void record() {
        BrickEngine& engine = simulation_.engine();
        slot_ = in_.inRange(0, spirit::kSlotCount - 1);
        task_ = in_.inRange(0, spirit::kTaskCount - 1);
        // The slot is chosen first, since taskBegin is given a task only.
        engine.programSlot(static_cast<std::int16_t>(slot_));
        begin();
        // Refused steps use up a round too, so the loop ends even if nothing is accepted. It also
        // stops once the input runs out.
        for (int i = 0; i < kMostSteps && !in_.empty(); ++i) {
            try {
                step();
                // Reached only when step() did not throw, so a refused step is not counted.
                ++steps_;
            } catch (const BrickError&) {
                invariant(!engine.recording(), "a refused step ends the definition");
                // Starts over in the same slot and task. After 7 accepted steps and a refusal the
                // count is 0 again, and only what follows is expected in the store.
                begin();
            }
        }
        try {
            // Blocks left open are closed from the inside out before TaskEnd. An open if block may
            // take two rounds, an else and then its end, and each is a stored step. This ends
            // because a block gets at most one else.
            while (!open_.empty()) {
                close();
                ++steps_;
            }
        } catch (const BrickError& error) {
            invariant(false, std::string("closing the open blocks failed: ") + error.what());
        }
        invariant(engine.taskEnd() == 0 && !engine.recording(), "TaskEnd stores the definition");
        // Block begins, elses and ends count as steps as well, which is why the closing loop above
        // also raises the count.
        invariant(engine.storedTask(slot_, task_).size() == static_cast<std::size_t>(steps_),
                  "the stored task holds every accepted step");
    }

    void run() {
        BrickEngine& engine = simulation_.engine();
        const std::size_t size = engine.storedTask(slot_, task_).size();
        // The stored task is empty when no step was accepted since the last begin; TaskRun must
        // then report false, and the slices below run without a program.
        invariant(engine.taskRun(static_cast<std::int16_t>(task_)) == (size > 0),
                  "TaskRun starts a task that has steps");
        // The state is checked after every slice, so a broken rule shows within 50 ms of brick
        // time instead of at the end of the run.
        for (int slices = in_.inRange(1, kMostSlices); slices > 0; --slices) {
            try {
                simulation_.advance(kSliceMs);
            } catch (const std::exception& error) {
                invariant(false, std::string("brick time threw ") + typeid(error).name() + ": " +
                                     error.what());
            }
            checkRun(size);
        }
    }

private:
    // Opens a definition and resets the blocks and the count with it. They must change together,
    // or close() would end blocks that the new definition does not have.
    void begin() {
        simulation_.engine().taskBegin(static_cast<std::int16_t>(task_));
        open_.clear();
        steps_ = 0;
    }

    // Draws one operation and hands it to the engine. A refusal leaves as a BrickError, which
    // record() catches.
    void step() {
        BrickEngine& engine = simulation_.engine();
        using spirit::Op;
        // Thirteen values: 8 and 9 share the comparison blocks, and 11 and 12 both fall to
        // default, so two values open such a block and two close one.
        switch (in_.inRange(0, 12)) {
            case 0: {
                static const Op kMotorOps[] = {Op::MotorsOn, Op::MotorsOff, Op::MotorsForward,
                                               Op::MotorsBackward, Op::MotorsFlip};
                engine.act(kMotorOps[in_.inRange(0, 4)], motorList(in_), {});
                return;
            }
            case 1: {
                const auto [from, number] = source(in_, spirit::kMaxPower);
                engine.act(Op::MotorsPower, motorList(in_), {from, number});
                return;
            }
            case 2:
                engine.act(Op::SoundTone,
                           {inRange(in_, spirit::kMinToneHertz, spirit::kMaxToneHertz),
                            inRange(in_, 1, 30)});
                return;
            case 3:
                engine.act(Op::SoundPreset, {inRange(in_, 0, spirit::kPresetCount - 1)});
                return;
            case 4: {
                const std::int16_t variable = inRange(in_, 0, spirit::kVariableCount - 1);
                const auto [from, number] = source(in_, spirit::kMaxInt16);
                if (in_.oneIn(2)) {
                    engine.act(Op::VariableAssign, {variable, from, number});
                } else {
                    engine.act(Op::VariableAdd, {variable, from, number});
                }
                return;
            }
            case 5: {
                const auto [from, number] = source(in_, static_cast<int>(spirit::Display::Slot));
                engine.act(Op::AuxiliarySetting, {from, number});
                return;
            }
            case 6:
                engine.act(Op::SensorKind,
                           {inRange(in_, 0, spirit::kSensorCount - 1),
                            static_cast<std::int16_t>(in_.oneIn(2) ? 3 : in_.inRange(0, 1))});
                engine.act(Op::SensorScaling,
                           {inRange(in_, 0, spirit::kSensorCount - 1),
                            static_cast<std::int16_t>(in_.oneIn(2) ? 4 : 1), raw(in_)});
                // This case records two steps while record() adds one, so the other is added here.
                // If either call throws, this line is skipped and begin() resets the count anyway.
                ++steps_;
                return;
            case 7: {
                const auto [from, number] = source(in_, 20);
                engine.act(Op::PauseFor, {from, number});
                return;
            }
            case 8:
            case 9: {
                // Both sides of the comparison are drawn alike, and a while and an if take the
                // same five arguments, so one draw can choose between them afterwards.
                const auto [from1, number1] = source(in_, 100);
                const auto relation = inRange(in_, 0, 3);
                const auto [from2, number2] = source(in_, 100);
                const bool loop = in_.oneIn(2);
                if (loop) {
                    engine.act(Op::WhileBlockBegin, {from1, number1, relation, from2, number2});
                } else {
                    engine.act(Op::IfBlockBegin, {from1, number1, relation, from2, number2});
                }
                // Pushed only after the engine accepted the begin; a refused one throws before
                // this and leaves no block to close.
                open_.push_back({loop ? Op::WhileBlockBegin : Op::IfBlockBegin, false});
                return;
            }
            case 10: {
                // Constants stop at 4, so that a repeat can finish within the short run and the
                // steps after it get a turn.
                const auto [from, number] = source(in_, 4);
                engine.act(Op::RepeatBlockBegin, {from, number});
                open_.push_back({Op::RepeatBlockBegin, false});
                return;
            }
            default:
                if (!open_.empty()) {
                    close();
                    return;
                }
                // An else or an end outside any block.
                engine.act(in_.oneIn(2) ? Op::IfBlockElse : Op::RepeatBlockEnd, {}, {});
                // The call above must throw. Coming this far means that the engine accepted an
                // else or an end with no block open.
                invariant(false, "an else or end outside any block is refused");
        }
    }

    // Closes the innermost block, an if block first with an else now and then.
    void close() {
        BrickEngine& engine = simulation_.engine();
        // A reference into the stack, so that hasElse is set on the entry itself. It is not valid
        // after pop_back.
        Block& block = open_.back();
        // The draw comes last in the condition, so input is spent on it only where an else is
        // possible.
        if (block.begin == spirit::Op::IfBlockBegin && !block.hasElse && in_.oneIn(2)) {
            engine.act(Op::IfBlockElse, {});
            block.hasElse = true;
            // An else leaves the block open, so it stays on the stack. For an if block this can
            // take two calls: the first adds the else, the second the end.
            return;
        }
        switch (block.begin) {
            case spirit::Op::IfBlockBegin:
                engine.act(Op::IfBlockEnd, {});
                break;
            case spirit::Op::WhileBlockBegin:
                engine.act(Op::WhileBlockEnd, {});
                break;
            default:
                engine.act(Op::RepeatBlockEnd, {});
                break;
        }
        // Removed only once the engine has taken the end, so the stack does not run ahead of the
        // definition.
        open_.pop_back();
    }

    // Checks the brick, the task and the vehicle as they stand after a slice. size is the number
    // of steps stored before the start.
    void checkRun(std::size_t size) {
        const BrickEngine& engine = simulation_.engine();
        checkBrick(engine.brick());
        const auto running = engine.runningProgram();
        if (running) {
            invariant(running->slot == slot_ && running->task == task_,
                      "the task run is the one started");
            // With 5 steps the position is 0 to 4. The sign is tested before the cast, which would
            // turn a negative step into a huge number.
            invariant(running->step >= 0 && static_cast<std::size_t>(running->step) < size,
                      "a running program stands at one of its steps");
        }
        // Events are kept for the whole run and gone through again after each slice. An end or
        // failure in slice 2 therefore also forbids the task to be running in slice 3 or later.
        for (const TaskEvent& event : events_) {
            invariant(event.slot == slot_ && event.task == task_, "task events name the task run");
            if (event.kind == TaskEvent::Kind::End || event.kind == TaskEvent::Kind::Fail) {
                invariant(!running, "a task that ended or failed does not run on");
            }
            if (event.kind == TaskEvent::Kind::Fail) {
                invariant(event.message.find("(Schritt ") != std::string::npos,
                          "a failed task names the step: " + event.message);
            }
        }
        const World& world = simulation_.world();
        const Pose& pose = world.pose();
        invariant(!bodyOverlaps(world.scene(), pose.position()),
                  "the vehicle stays on the floor and out of walls and obstacles");
        invariant(pose.heading >= 0.0 && pose.heading < 360.0, "the heading lies in [0, 360)");
    }

    // An open block: the operation that began it decides which end closes it, and hasElse matters
    // for if blocks only.
    struct Block {
        spirit::Op begin;
        bool hasElse;
    };

    FuzzInput& in_;
    Simulation simulation_;
    std::vector<TaskEvent> events_;
    std::vector<Block> open_;
    int slot_ = 0;
    int task_ = 0;
    // Steps accepted since the last begin(), which the stored task's size must equal.
    int steps_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Program keeps a reference to this input, so it is declared first and outlives the program.
    FuzzInput in(data, size);
    Program program(in);
    program.record();
    program.run();
    return 0;
}
