// Program files and journals as pupils hand them to the brick window and the runner. Any text
// reads as a program file's calls, in order and within its lines, or fails with a ReadableError
// naming the line; read as a journal, it gives loads that keep to the brick's slots, tasks and
// settings, or fails likewise. Loaded on a brick the loads store each program whole or are
// refused, and never start one.
#include <QString>
#include <map>
#include <typeinfo>
#include <variant>

#include "BrickOperations.h"
#include "FuzzInput.h"
#include "SmallScene.h"
#include "component/BrickDispatch.h"
#include "component/Download.h"
#include "component/JournalPrograms.h"
#include "sim/JournalRecord.h"
#include "sim/Simulation.h"

namespace {

using namespace vbrick;

// The name both readers are given. The checks below look for it at the start of messages, so they
// must use this same constant.
const QString kPath = QStringLiteral("schueler.txt");

bool is(const spirit::ScriptedCall& call, spirit::Op op) {
    return call.member == static_cast<DispId>(op);
}

bool startsWithLine(const char* what, const QString& prefix) {
    return QString::fromUtf8(what).startsWith(prefix);
}

// Reads the text as a program file. A refusal with a proper message ends the check quietly; any
// other exception type is a failure.
void checkProgramFile(const QString& text) {
    ProgramFile program;
    try {
        program = programFile(kPath, text);
    } catch (const spirit::ReadableError& error) {
        invariant(startsWithLine(error.what(), QStringLiteral("Zeile ")),
                  std::string("a refused program file names the line: ") + error.what());
        return;
    } catch (const std::exception& error) {
        invariant(false, std::string("reading a program file threw ") + typeid(error).name() +
                             ": " + error.what());
    }
    // Starting at 0 makes the first call's line at least 1. The comparison below is strict, so two
    // calls can't share a line.
    int previous = 0;
    for (const spirit::ScriptedCall& call : program.body) {
        invariant(call.line > previous && call.line <= program.lastLine,
                  "a program's calls keep their lines, in order, within the file");
        previous = call.line;
    }
}

// Checks the loads by themselves, before any brick sees them, and recounts them by kind to compare
// with the totals the reader kept.
void checkLoads(const JournalPrograms& programs) {
    int downloads = 0;
    int settings = 0;
    for (const JournalPrograms::Load& load : programs.loads) {
        // A load is a variant. get_if gives null when it holds something other than a download,
        // and the code below then takes it as a setting.
        if (const auto* download = std::get_if<JournalDownload>(&load)) {
            ++downloads;
            invariant(download->slot >= 0 && download->slot < spirit::kSlotCount &&
                          download->task >= 0 && download->task < spirit::kTaskCount,
                      "a download goes into a slot and task the brick has");
            for (const spirit::ScriptedCall& step : download->program.body) {
                // The lookup may find nothing, so the pointer is tested before recorded is read.
                const spirit::Operation* operation = spirit::findOperation(step.member);
                invariant(operation && operation->recorded, "a download holds recorded steps only");
            }
            continue;
        }
        ++settings;
        // std::get throws if the load is neither a download nor a call, so a new kind of load
        // needs a branch of its own above.
        const auto& setting = std::get<spirit::ScriptedCall>(load);
        invariant(is(setting, spirit::Op::MotorsPower) || is(setting, spirit::Op::SensorKind) ||
                      is(setting, spirit::Op::SensorScaling) ||
                      is(setting, spirit::Op::AuxiliarySetting),
                  "a setting sets the power, a sensor or the display");
    }
    invariant(downloads == programs.downloads && settings == programs.settings,
              "the loads are counted as they are");
    // A copy, because removeDuplicates changes the list. It returns how many entries it removed,
    // so 0 means that each name stood there once. The count may exceed the names: one name passed
    // over three times can be one entry and a count of 3.
    QStringList names = programs.passedOverNames;
    invariant(names.size() <= programs.passedOver && names.removeDuplicates() == 0,
              "each name passed over is counted, once");
    invariant(journalSummary(programs).startsWith(QStringLiteral("Aus dem Journal geladen: ")),
              "the summary says what the journal loaded");
}

// The last download into each slot's task is what the brick keeps there.
void checkLoaded(const JournalPrograms& programs) {
    // A new simulation for each input, so programs stored by an earlier one can't hide a load that
    // went missing.
    Simulation simulation(smallScene(), 1);
    BrickDispatch dispatch(simulation);
    try {
        loadJournalPrograms(dispatch, programs);
    } catch (const RefusedCall& error) {
        invariant(startsWithLine(error.what(), kPath + QStringLiteral(", Zeile ")),
                  std::string("a refused load names the journal's line: ") + error.what());
        // A load can be refused in the middle of a program. The engine must not still be recording
        // then, or later calls would be taken as steps of the broken definition.
        invariant(!simulation.engine().recording(), "a refused load leaves no definition open");
        return;
    } catch (const std::exception& error) {
        invariant(false, std::string("loading a journal threw ") + typeid(error).name() + ": " +
                             error.what());
    }
    // Step counts by slot and task. A later download overwrites the entry of an earlier one: 5
    // steps and then 3 into slot 2, task 1 leave 3 expected.
    std::map<std::pair<int, int>, std::size_t> kept;
    for (const JournalPrograms::Load& load : programs.loads) {
        if (const auto* download = std::get_if<JournalDownload>(&load)) {
            kept[{download->slot, download->task}] = download->program.body.size();
        }
    }
    // Compares the number of steps, not their content. Slots and tasks that the journal did not
    // load are not looked at.
    for (const auto& [where, steps] : kept) {
        invariant(simulation.engine().storedTask(where.first, where.second).size() == steps,
                  "a loaded program is stored whole");
    }
    invariant(!simulation.engine().runningProgram(), "loading never starts a program");
}

// Reads the text as a journal and checks the result in two stages, first as data and then on a
// brick.
void checkJournal(const QString& text) {
    JournalPrograms programs;
    try {
        // Parsing and turning sessions into loads share one try, so a refusal from either step
        // must meet the same rule for messages.
        programs = journalPrograms(kPath, parseJournal(text));
    } catch (const spirit::ReadableError& error) {
        // The parser gets the text alone and can't name the file, while journalPrograms is given
        // kPath; hence a line number is accepted with or without the path before it.
        invariant(startsWithLine(error.what(), QStringLiteral("Zeile ")) ||
                      startsWithLine(error.what(), kPath + QStringLiteral(", Zeile ")) ||
                      startsWithLine(error.what(), QStringLiteral("das Journal ist leer")),
                  std::string("a refused journal names the line: ") + error.what());
        return;
    } catch (const std::exception& error) {
        invariant(false, std::string("reading a journal threw ") + typeid(error).name() + ": " +
                             error.what());
    }
    // The order matters: checkLoads establishes that slots and tasks are in range before
    // checkLoaded uses them to ask the engine for stored tasks.
    checkLoads(programs);
    checkLoaded(programs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Both readers get the same text independently. A refusal returns only from its own check, so
    // text that is no program file is still tried as a journal.
    checkProgramFile(text);
    checkJournal(text);
    return 0;
}
