/*
 * Turns a program text into the calls of its body and sends them to the brick inside a fixed frame
 * of calls. programFile reads and trims the calls; download opens the frame, sends the body in
 * file order, then closes the task and starts it. The first refusal stops the download and leaves
 * it as a RefusedCall, so a refused program is not started here. The brick names places by step
 * number, so callOfStep maps a number back to a call whose line the message can show; that works
 * only with the same body that was sent.
 */
#include "Download.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "BrickOperations.h"
#include "ole/Exceptions.h"

namespace vbrick {

namespace {

// Whether a call is one of op, for the searches of the body.
auto callOf(spirit::Op op) {
    return
        [op](const spirit::ScriptedCall& call) { return call.member == static_cast<DispId>(op); };
}

// The body's call that is the brick's step with that number, or null. Calls that take effect at
// once are no steps of the program.
const spirit::ScriptedCall* callOfStep(const ProgramFile& program, qulonglong step) {
    // The count rises before it is compared, so steps start at 1 and step 0 finds nothing. With a
    // recorded call, an unrecorded one and another recorded one, step 2 is the third call.
    qulonglong counted = 0;
    for (const spirit::ScriptedCall& call : program.body) {
        const spirit::Operation* operation = spirit::findOperation(call.member);
        if (operation && operation->recorded && ++counted == step) return &call;
    }
    return nullptr;
}

// Group 1 holds the digits alone; the whole match takes in the parentheses, so that withFileLines
// can replace it in one piece.
const QRegularExpression kStep(QStringLiteral(R"(\(Schritt (\d+)\))"));

// The call that closes the block the given call opens, or none.
std::optional<spirit::Op> closingCall(const spirit::ScriptedCall& call) {
    using spirit::Op;
    for (const auto& [begin, end] : {std::pair{Op::RepeatBlockBegin, Op::RepeatBlockEnd},
                                     std::pair{Op::WhileBlockBegin, Op::WhileBlockEnd},
                                     std::pair{Op::IfBlockBegin, Op::IfBlockEnd}}) {
        if (callOf(begin)(call)) return end;
    }
    return std::nullopt;
}

// A string_view need not end in a zero byte, so its size goes along.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The runner's own TaskEnd after the body was refused. A pupil has left a block open or ended the
// program with a TaskEnd of its own; say so by the file's lines.
QString unfinished(const ProgramFile& program, const QString& refusal) {
    const auto step = kStep.match(refusal);
    // Stays null when the refusal names no step or one the body does not have; the search for a
    // TaskEnd comes next.
    const spirit::ScriptedCall* opening =
        step.hasMatch() ? callOfStep(program, step.captured(1).toULongLong()) : nullptr;
    if (opening) {
        if (const auto end = closingCall(*opening)) {
            return QStringLiteral(
                       "%1, Zeile %2: %3 öffnet einen Block, der nicht geschlossen wird; "
                       "bis zum Ende der Datei fehlt %4")
                .arg(program.path)
                .arg(opening->line)
                .arg(spirit::callText(opening->name, opening->args),
                     fromView(spirit::operationName(*end)));
        }
    }
    // A body from programFile holds a TaskEnd only if the file has no TaskBegin; otherwise it was
    // cut off before the first TaskEnd.
    const auto own =
        std::find_if(program.body.begin(), program.body.end(), callOf(spirit::Op::TaskEnd));
    if (own != program.body.end()) {
        return QStringLiteral(
                   "%1, Zeile %2: TaskEnd gehört nicht ins Programm; es endet von "
                   "selbst mit seiner letzten Zeile")
            .arg(program.path)
            .arg(own->line);
    }
    return QStringLiteral("%1, Zeile %2 (Ende der Datei): %3")
        .arg(program.path)
        .arg(program.lastLine)
        .arg(withFileLines(refusal, program));
}

// A call of the frame is the runner's own, not the file's: its refusal names the call.
void frameCall(IDispatch& brick, spirit::Op op, const std::vector<Variant>& args = {}) {
    try {
        brick.invoke(static_cast<DispId>(op), DispParams::fromPositional(args));
    } catch (const Exception& error) {
        throw RefusedCall(
            QStringLiteral("%1 beim Herunterladen: %2")
                .arg(spirit::callText(fromView(spirit::operationName(op)), args), error.Message())
                .toStdString());
    }
}

}  // namespace

ProgramFile programFile(const QString& path, const QString& text) {
    std::vector<spirit::ScriptedCall> calls = spirit::parseCalls(text);
    const auto begin = std::find_if(calls.begin(), calls.end(), callOf(spirit::Op::TaskBegin));
    if (begin != calls.end()) {
        // The braces build a new vector from the range before calls is replaced, so the iterators
        // stay valid during the copy. Without a TaskEnd the body runs to the end of the text.
        calls = {begin + 1, std::find_if(begin, calls.end(), callOf(spirit::Op::TaskEnd))};
    }
    // A last line without a newline counts as well: two lines give 2 with or without a final
    // newline, and an empty text gives 0.
    const bool unended = !text.isEmpty() && !text.endsWith(QLatin1Char('\n'));
    return {path, std::move(calls), static_cast<int>(text.count(QLatin1Char('\n'))) + unended};
}

void download(IDispatch& brick, const ProgramFile& program, std::int16_t slot) {
    frameCall(brick, spirit::Op::LinkOpen);
    frameCall(brick, spirit::Op::ProgramSlot, {Variant(slot)});
    frameCall(brick, spirit::Op::TaskBegin, {Variant(std::int16_t{0})});
    for (const auto& step : program.body) {
        try {
            brick.invoke(step.member, DispParams::fromPositional(step.args));
        } catch (const Exception& error) {
            throw RefusedCall(QStringLiteral("%1, Zeile %2: %3: %4")
                                  .arg(program.path)
                                  .arg(step.line)
                                  .arg(spirit::callText(step.name, step.args),
                                       withFileLines(error.Message(), program))
                                  .toStdString());
        }
    }
    // Not sent through frameCall: unfinished looks for the cause of this refusal in the body and
    // names a line of the file.
    try {
        brick.invoke(static_cast<DispId>(spirit::Op::TaskEnd), DispParams::fromPositional({}));
    } catch (const Exception& error) {
        throw RefusedCall(unfinished(program, error.Message()).toStdString());
    }
    frameCall(brick, spirit::Op::TaskRun, {Variant(std::int16_t{0})});
}

QString withFileLines(const QString& message, const ProgramFile& program) {
    QString shown;
    // Start of the part of message not yet copied. A step without a call in the body keeps its own
    // text.
    qsizetype from = 0;
    for (auto steps = kStep.globalMatch(message); steps.hasNext();) {
        const auto step = steps.next();
        const spirit::ScriptedCall* call = callOfStep(program, step.captured(1).toULongLong());
        shown += message.mid(from, step.capturedStart() - from);
        shown += call ? QStringLiteral("(Zeile %1)").arg(call->line) : step.captured();
        from = step.capturedEnd();
    }
    return shown + message.mid(from);
}

}  // namespace vbrick
