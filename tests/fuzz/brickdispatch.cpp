// The virtual brick's dispatch interface called with any member numbers and arguments, at once
// and while a task is recorded, with brick time passing between the calls. A call answers in
// the kind the operation table gives or fails with EOleSysError (EOleException for the brick's
// own errors); a recorded step that fails ends the definition; the brick's state stays in range.
#include "component/BrickDispatch.h"

#include <typeinfo>

#include "BrickInvariants.h"
#include "FuzzInput.h"
#include "SmallScene.h"
#include "SpiritOperations.h"
#include "component/BrickErrors.h"

namespace {

using namespace vbrick;

// 64 calls with at most 20 ms after each bound the loop to 1280 ms of brick time, whatever the
// length of the input.
constexpr int kMostCalls = 64;
constexpr int kMostMsBetweenCalls = 20;
// Compared as a whole with the error's message in checkError, so it has to match the component's
// wording exactly.
const QString kNoAnswer = QStringLiteral(
    "Der Baustein antwortet nicht: Er ist im Fenster „Virtueller Baustein“ ausgeschaltet.");

// An argument of the kind the operation takes, mostly in or near its range, or of another kind.
Variant argument(FuzzInput& in, VarType kind) {
    static const std::int16_t kNear[] = {-1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 13, 20, 31, 32, 45, 32767};
    // 0 to 4 ignore the kind asked for; 5 to 7, three in eight, give a value that suits it. Once
    // the input is used up the choice is 0 and the argument is the 16-bit number 0.
    switch (in.inRange(0, 7)) {
        case 0:
            return Variant(in.int16());
        case 1:
            return Variant(in.int32());
        case 2:
            return Variant(in.oneIn(2));
        case 3:
            return Variant(QString::fromStdString(in.text("0123 -x", 4)));
        case 4:
            return Variant();
        default:
            if (kind == VarType::Bstr) return Variant(QString::fromStdString(in.text("0122", 3)));
            return Variant(kNear[in.byte() % std::size(kNear)]);
    }
}

struct Call {
    DispId member;
    std::vector<Variant> args;
};

// A member of the table with its arguments, now and then a wrong count; or any member number.
Call nextCall(FuzzInput& in) {
    const auto& table = spiritOperations();
    // Three picks lie beyond the table: with 33 entries, 0 to 32 name an operation and 33 to 35
    // lead to a call with a free member number, which may still hit one in the table.
    const int pick = in.inRange(0, static_cast<int>(table.size()) + 2);
    if (pick >= static_cast<int>(table.size())) {
        Call call{in.oneIn(2) ? in.inRange(0, 100) : in.int32(), {}};
        for (int i = in.inRange(0, 6); i > 0; --i) {
            call.args.push_back(argument(in, VarType::I2));
        }
        return call;
    }
    const SpiritOperationInfo& op = table[static_cast<std::size_t>(pick)];
    Call call{op.number, {}};
    for (const VarType kind : op.arguments) call.args.push_back(argument(in, kind));
    if (in.oneIn(16)) {
        // A call without arguments can only gain one; any other gains or loses one with equal
        // chance.
        if (call.args.empty() || in.oneIn(2)) {
            call.args.push_back(argument(in, VarType::I2));
        } else {
            call.args.pop_back();
        }
    }
    return call;
}

// Consulted for answers only: these five may answer while the brick is off, but nothing here
// demands that they do.
bool answersWhenOff(DispId member) {
    using spirit::Op;
    for (const Op op : {Op::LinkOpen, Op::LinkClose, Op::ProbeA, Op::ProbeB, Op::ProbeC}) {
        if (member == static_cast<DispId>(op)) return true;
    }
    return false;
}

// Holds one simulated brick and its dispatch interface, and checks each call against the state
// noted just before it and against what the observer and the event sink heard during it.
class Session {
public:
    // Both callbacks capture this, so a Session has to stay at the address where it was
    // constructed.
    Session() : simulation_(smallScene(), 7), dispatch_(simulation_) {
        dispatch_.addCallObserver([this](const ReceivedCall& call) { heard_.push_back(call); });
        dispatch_.setEventSink([this](DispId event, const std::vector<Variant>&) {
            if (event == static_cast<DispId>(spirit::Event::OnDownloadDone)) ++downloads_;
        });
    }

    void call(const Call& call) {
        const SpiritOperationInfo* op = findSpiritOperation(call.member);
        const bool rightCount = op && op->arguments.size() == call.args.size();
        // The lookup by Op is made only for a member found in the table, since the number may be
        // anything.
        const bool recorded =
            op && spirit::operation(static_cast<spirit::Op>(call.member)).recorded;
        // Read before the call, because the call itself can start or end a definition.
        const bool wasRecording = simulation_.engine().recording();
        const bool switchedOn = simulation_.engine().switchedOn();
        heard_.clear();
        const int downloadsBefore = downloads_;
        std::optional<Variant> answer;
        try {
            answer = dispatch_.invoke(call.member, DispParams::fromPositional(call.args));
        } catch (const EOleSysError& error) {
            checkError(error, op, rightCount);
            // Read it as an implication: if a definition was open and the step belongs in it,
            // recording must be over after the failure. Other failures are not judged here.
            invariant(!(wasRecording && recorded) || !simulation_.engine().recording(),
                      "a recorded step that fails ends the definition");
            invariant(heard_.size() == 1 && !heard_.front().error.isEmpty(),
                      "a failed call is heard once, with its error");
            return;
        } catch (const std::exception& error) {
            invariant(false,
                      std::string("a call threw ") + typeid(error).name() + ": " + error.what());
        }
        // The handlers above return or abort and invariant aborts when it fails, so past this
        // check op is not null and answer holds a value.
        invariant(op && rightCount, "only a member of the table with its argument count answers");
        invariant(answer->type() == op->answer, "an answer has the table's kind");
        invariant(switchedOn || answersWhenOff(call.member),
                  "a switched-off brick answers only the link and the probes");
        invariant(heard_.size() == 1 && heard_.front().answer == answer,
                  "an answered call is heard once, with its answer");
        if (wasRecording && recorded) {
            invariant(*answer == Variant(true) && simulation_.engine().recording(),
                      "a recorded step answers true and recording goes on");
        }
        const auto opCode = static_cast<spirit::Op>(call.member);
        if (opCode == spirit::Op::TaskBegin) {
            invariant(simulation_.engine().recording(), "TaskBegin starts a definition");
        }
        if (opCode == spirit::Op::TaskEnd) {
            invariant(*answer == Variant(std::int16_t{0}) && !simulation_.engine().recording(),
                      "TaskEnd answers 0 and ends the definition");
            // Counted right after the call, so the event has to be raised during invoke and not
            // later.
            invariant(downloads_ == downloadsBefore + 1, "TaskEnd raises OnDownloadDone once");
        }
    }

    void advance(int ms) {
        simulation_.advance(ms);
        elapsedMs_ += ms;
        invariant(simulation_.nowMs() == elapsedMs_, "brick time moves by the ms advanced");
        // Runs for 0 ms too, so the state is checked even when no time passes.
        checkBrick(simulation_.engine().brick());
    }

    void switchTo(bool on) { simulation_.engine().setSwitchedOn(on); }

private:
    void checkError(const EOleSysError& error, const SpiritOperationInfo* op, bool rightCount) {
        // The checks stand in the order of precedence demanded of the component: unknown member,
        // then wrong count, then the rest. LinkOpen with one argument must give BadParamCount even
        // on a switched-off brick.
        if (!op) {
            invariant(error.ErrorCode() == hresult::MemberNotFound,
                      "a member not in the table is not found");
            return;
        }
        if (!rightCount) {
            invariant(error.ErrorCode() == hresult::BadParamCount,
                      "a wrong argument count is refused as such");
            return;
        }
        if (const auto* brickError = dynamic_cast<const EOleException*>(&error)) {
            invariant(brickError->ErrorCode() == kSpiritErrorCode &&
                          brickError->Source() == kComponentSource &&
                          !brickError->Message().isEmpty(),
                      "the brick's error comes with its code, source and description");
            invariant(simulation_.engine().switchedOn() || brickError->Message() == kNoAnswer,
                      "a switched-off brick does not answer");
            return;
        }
        invariant(
            error.ErrorCode() == hresult::TypeMismatch || error.ErrorCode() == hresult::Overflow,
            "an argument of the right count fails only for its kind or size");
    }

    Simulation simulation_;
    BrickDispatch dispatch_;
    std::vector<ReceivedCall> heard_;
    int downloads_ = 0;
    std::int64_t elapsedMs_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    Session session;
    // Most runs record a task from the start, so that the steps are recorded, not carried out.
    if (!in.oneIn(3))
        session.call({static_cast<DispId>(spirit::Op::TaskBegin), {Variant(std::int16_t{0})}});
    // For an empty input byte() gives 0 and oneIn(3) is true, so no task is begun and this loop is
    // not entered: such a run covers construction alone.
    for (int calls = 0; calls < kMostCalls && !in.empty(); ++calls) {
        if (in.oneIn(32)) session.switchTo(in.oneIn(2));
        session.call(nextCall(in));
        // The factor is 0 three times in four, so several calls often fall on the same brick time.
        session.advance(in.inRange(0, kMostMsBetweenCalls) * static_cast<int>(in.oneIn(4)));
    }
    return 0;
}
