#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

#include "CallScript.h"
#include "component/Download.h"
#include "ole/Dispatch.h"

namespace vbrick {

struct JournalSession;

// A program a journal shows downloaded, with the journal's lines, and where it was stored.
struct JournalDownload {
    ProgramFile program;
    std::int16_t slot = 0;
    std::int16_t task = 0;
};

// What a journal's downloads leave on a brick, to load it again: every program the brick stored,
// each into its slot, and the calls that set how programs run (motor power, sensor kind and mode,
// the display), all in the journal's order. A journal may hold several sessions one after the
// other, each on a brick that started afresh (its brick time begins again); they are taken in
// order.
//
// Passed over: calls that start, stop or move, sounds, variables, pauses and blocks made at once,
// and the steps of a definition the brick discarded. A call the brick refused changed nothing and
// the queries (link, probes, batteries) change nothing: they are neither loaded nor passed over.
struct JournalPrograms {
    using Load = std::variant<JournalDownload, spirit::ScriptedCall>;
    QString path;
    std::vector<Load> loads;
    int downloads = 0;
    int settings = 0;
    int passedOver = 0;
    // The operations passed over, each once, in the journal's order.
    QStringList passedOverNames;
};

// Whether the file at path is a journal: its first line that is not blank is a journal's line.
bool startsAsJournal(const QString& path);
// The loads of a journal's sessions, read from path. Throws spirit::ReadableError naming the file
// and the line of a ProgramSlot or TaskBegin answered for a slot or task the brick does not have.
JournalPrograms journalPrograms(const QString& path, const std::vector<JournalSession>& sessions);
// The file at path as a journal's loads when it starts as a journal, else as a program file
// (readProgramFile). Throws spirit::ReadableError naming the file, and the line where it can.
std::variant<ProgramFile, JournalPrograms> readProgramOrJournal(const QString& path);
// Makes the loads' calls on the brick, each download in Kiwa's frame; a refused call throws
// RefusedCall naming the journal's line, and what was loaded before it stays.
void loadJournalPrograms(IDispatch& brick, const JournalPrograms& programs);
// One German line of what was loaded and passed over, e.g. "Aus dem Journal geladen:
// Programmplatz 1, 3, 2 Einstellungen; übergangen: 12 Aufrufe (TaskRun, MotorsOn, …)".
QString journalSummary(const JournalPrograms& programs);

}  // namespace vbrick
