/*
 * Reads a program file into a list of calls and sends them to a brick as the definition of one
 * task. The text is parsed into a body, the body is sent between the calls that open and close the
 * definition, and starting or stopping follows as separate calls. A refusal is thrown as
 * RefusedCall, with the brick's step numbers turned into lines of the file where they can be
 * matched. The body's calls must therefore keep their order and line numbers.
 */
#include "component/Download.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "BrickOperations.h"
#include "engine/Blocks.h"
#include "ole/Exceptions.h"

namespace vbrick {

namespace {

// Kiwa's programs are task 0 of their slot; its downloads end with the confirmation sound.
constexpr std::int16_t kKiwasTask = 0;
constexpr std::int16_t kConfirmationSound = 5;

// Whether a call is one of op, for the searches of the body.
auto callOf(spirit::Op op) {
    return
        [op](const spirit::ScriptedCall& call) { return call.member == static_cast<DispId>(op); };
}

// The body's call that is the brick's step with that number, or null. Calls that take effect at
// once are no steps of the program.
const spirit::ScriptedCall* callOfStep(const ProgramFile& program, qulonglong step) {
    // Steps count from 1, so step 0, which toULongLong also gives for a number too large for it,
    // finds nothing. If the first and third calls are recorded and the second is not, step 2 is
    // the third call.
    qulonglong counted = 0;
    for (const spirit::ScriptedCall& call : program.body) {
        const spirit::Operation* operation = spirit::findOperation(call.member);
        if (operation && operation->recorded && ++counted == step) return &call;
    }
    return nullptr;
}

const QRegularExpression kStep(QStringLiteral(R"(\(Schritt (\d+)\))"));

// The call that closes the block the given call opens, or none.
std::optional<spirit::Op> closingCall(const spirit::ScriptedCall& call) {
    const BlockStep block = blockStep(static_cast<spirit::Op>(call.member));
    // Only a call that begins a block has a closing call; one in the middle or at the end of a
    // block gives none.
    if (block.role != BlockRole::Begin) return std::nullopt;
    return block.kind->end;
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A TaskEnd in the body ends the definition before the program's end.
std::optional<QString> ownTaskEnd(const ProgramFile& program) {
    const auto own =
        std::find_if(program.body.begin(), program.body.end(), callOf(spirit::Op::TaskEnd));
    if (own == program.body.end()) return std::nullopt;
    return QStringLiteral(
               "%1, Zeile %2: TaskEnd gehört nicht ins Programm; es endet von selbst mit seiner "
               "letzten Zeile")
        .arg(program.path)
        .arg(own->line);
}

// The download's own TaskEnd after the body was refused. A pupil has left a block open or ended the
// program with a TaskEnd of its own; say so by the file's lines.
QString unfinished(const ProgramFile& program, const QString& refusal) {
    // Looks for the most telling cause first: the step named in the refusal, if it opens a block,
    // then a TaskEnd in the body, and last the end of the file with the brick's own words.
    const auto step = kStep.match(refusal);
    const spirit::ScriptedCall* opening =
        step.hasMatch() ? callOfStep(program, step.captured(1).toULongLong()) : nullptr;
    if (opening) {
        // The named step may be one that opens no block; the search then goes on below.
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
    if (const auto own = ownTaskEnd(program)) return *own;
    return QStringLiteral("%1, Zeile %2 (Ende der Datei): %3")
        .arg(program.path)
        .arg(program.lastLine)
        .arg(withFileLines(refusal, program));
}

// A call of Kiwa's own, not the file's: its refusal names the call and what it was for.
void ownCall(IDispatch& brick, const QString& purpose, spirit::Op op,
             const std::vector<Variant>& args = {}) {
    try {
        // The arguments are given in reading order; fromPositional brings them into the form the
        // dispatch takes.
        brick.invoke(static_cast<DispId>(op), DispParams::fromPositional(args));
    } catch (const Exception& error) {
        throw RefusedCall(QStringLiteral("%1 %2: %3")
                              .arg(spirit::callText(fromView(spirit::operationName(op)), args),
                                   purpose, error.Message())
                              .toStdString());
    }
}

void frameCall(IDispatch& brick, spirit::Op op, const std::vector<Variant>& args = {}) {
    ownCall(brick, QStringLiteral("beim Herunterladen"), op, args);
}

}  // namespace

QString readProgramText(const QString& path) {
    const auto fail = [&path](const QString& why) {
        throw spirit::ReadableError(QStringLiteral("%1%2").arg(path, why).toStdString());
    };
    const QFileInfo info(path);
    // A missing file is tested first, as isFile is false for it too and would give the wrong
    // reason.
    if (!info.exists()) fail(QStringLiteral(": die Datei gibt es nicht"));
    if (!info.isFile()) fail(QStringLiteral(": keine gewöhnliche Datei"));
    if (info.size() > kMaxProgramBytes) {
        fail(QStringLiteral(": mit %1 Bytes zu groß für ein Programm (höchstens %2)")
                 .arg(info.size())
                 .arg(kMaxProgramBytes));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral(" lässt sich nicht lesen: %1").arg(file.errorString()));
    }
    // The limit holds here as well, in case the file has grown since its size was checked.
    return QString::fromUtf8(file.read(kMaxProgramBytes));
}

ProgramFile programFile(const QString& path, const QString& text) {
    std::vector<spirit::ScriptedCall> calls = spirit::parseCalls(text);
    const auto begin = std::find_if(calls.begin(), calls.end(), callOf(spirit::Op::TaskBegin));
    // Without a TaskBegin the whole text is the body, and a TaskEnd in it stays there for
    // ownTaskEnd to find.
    if (begin != calls.end()) {
        // Keeps the calls strictly between the first TaskBegin and the next TaskEnd, or up to the
        // end if there is none. The new vector is built before it replaces the old one, so the
        // iterators are still valid while it is filled.
        calls = {begin + 1, std::find_if(begin, calls.end(), callOf(spirit::Op::TaskEnd))};
    }
    // A last line without a line end counts too: "a\nb" has one line end and two lines, "a\nb\n"
    // has two of each, and an empty text has none.
    const bool unended = !text.isEmpty() && !text.endsWith(QLatin1Char('\n'));
    return {path, std::move(calls), static_cast<int>(text.count(QLatin1Char('\n'))) + unended};
}

ProgramFile readProgramFile(const QString& path) {
    // Read outside the try block because these errors already name the path and would otherwise
    // name it twice.
    const QString text = readProgramText(path);
    try {
        return programFile(path, text);
    } catch (const spirit::ReadableError& error) {
        throw spirit::ReadableError(
            QStringLiteral("%1, %2").arg(path, QString::fromUtf8(error.what())).toStdString());
    }
}

void refuseOwnTaskEnd(const ProgramFile& program) {
    if (const auto own = ownTaskEnd(program)) throw RefusedCall(own->toStdString());
}

void downloadProgram(IDispatch& brick, const ProgramFile& program, std::int16_t slot,
                     std::int16_t task) {
    // Each of these calls throws when refused, so no step of the body is sent unless the link, the
    // slot and the task were all accepted.
    frameCall(brick, spirit::Op::LinkOpen);
    frameCall(brick, spirit::Op::ProgramSlot, {Variant(slot)});
    frameCall(brick, spirit::Op::TaskBegin, {Variant(task)});
    for (const auto& step : program.body) {
        try {
            brick.invoke(step.member, DispParams::fromPositional(step.args));
        } catch (const Exception& error) {
            // The first refused step ends the download; the steps after it and the closing TaskEnd
            // are not sent.
            throw RefusedCall(QStringLiteral("%1, Zeile %2: %3: %4")
                                  .arg(program.path)
                                  .arg(step.line)
                                  .arg(spirit::callText(step.name, step.args),
                                       withFileLines(error.Message(), program))
                                  .toStdString());
        }
    }
    try {
        // Sent directly and not through frameCall, because a refusal here is explained by the
        // program's lines.
        brick.invoke(static_cast<DispId>(spirit::Op::TaskEnd), DispParams::fromPositional({}));
    } catch (const Exception& error) {
        throw RefusedCall(unfinished(program, error.Message()).toStdString());
    }
}

void confirmDownload(IDispatch& brick) {
    frameCall(brick, spirit::Op::SoundPreset, {Variant(kConfirmationSound)});
}

void startProgram(IDispatch& brick) {
    ownCall(brick, QStringLiteral("bei START"), spirit::Op::TaskRun, {Variant(kKiwasTask)});
}

void stopProgram(IDispatch& brick) {
    const QString purpose = QStringLiteral("bei STOP");
    // The task is halted before the motors are switched off, since a task still running could
    // switch them on again.
    ownCall(brick, purpose, spirit::Op::TaskHalt, {Variant(kKiwasTask)});
    ownCall(brick, purpose, spirit::Op::MotorsOff, {Variant(QStringLiteral("012"))});
}

void download(IDispatch& brick, const ProgramFile& program, std::int16_t slot) {
    // Throws if the program was not stored, so START is never sent after a failed download.
    downloadProgram(brick, program, slot);
    startProgram(brick);
}

QString withFileLines(const QString& message, const ProgramFile& program) {
    QString shown;
    qsizetype from = 0;
    // Copies the text between the matches and replaces each match. In "A (Schritt 3) B" the match
    // runs from 2 to 13: "A " is copied, the line is put in, and " B" follows from position 13. A
    // step with no call in the body keeps its number.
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
