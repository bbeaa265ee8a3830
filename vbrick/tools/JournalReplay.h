#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "component/JournalCheck.h"
#include "sim/JournalRecord.h"

namespace vbrick {

class BrickDispatch;
class RunWatch;
class VirtualBrick;

// A journal given to the runner instead of a program. Kiwa appends to its journal, so the file
// may hold several sessions; the runner plays one in its fresh brick, the last unless another is
// asked for, since a brick starts afresh with each session of Kiwa.
struct JournalToPlay {
    std::vector<JournalSession> sessions;
    std::size_t played = 0;

    const JournalSession& session() const { return sessions[played]; }
    // What is played and what is not, for the runner's output, e.g. "Journal mit 2 Sitzungen:
    // gespielt wird Sitzung 2 (Zeilen 15 bis 40, 12,3 s Bausteinzeit); nicht gespielt: ...".
    QString note() const;
};

// The journal in the file at path, or none when the file is a program: its first line that is
// not blank is no journal line. sessionNumber counts from 1; none chooses the last. Throws
// spirit::ReadableError naming the file and line for a journal it cannot read, and for a
// session the journal does not hold or that was asked of a program.
std::optional<JournalToPlay> journalAt(const QString& path, std::optional<int> sessionNumber);

// Plays a session's calls into the runner's brick, each at its brick time, as Kiwa made them:
// downloads, powers, starts and stops alike. The brick's journal lines are checked against the
// session's; the session must outlive the player.
class JournalPlayer {
public:
    JournalPlayer(const JournalSession& session, VirtualBrick& brick, BrickDispatch& dispatch);

    // Up to the session's last call; the watch samples every RunWatch::kIntervalMs of brick time.
    void play(RunWatch& watch);
    // Where the brick's lines first departed from the journal's up to now; none if they agree.
    const std::optional<Departure>& departure();

private:
    void advanceTo(std::int64_t ms, RunWatch& watch);

    const JournalSession& session_;
    VirtualBrick& brick_;
    BrickDispatch& dispatch_;
    JournalCheck check_;
};

}  // namespace vbrick
