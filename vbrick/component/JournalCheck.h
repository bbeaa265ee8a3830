#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/JournalRecord.h"

namespace vbrick {

// Where a replay first wrote another journal line than the session it replays, a sign that the
// session ran in another scene, with another seed, or that someone moved the vehicle or changed
// the brick in its window.
struct Departure {
    std::int64_t ms = 0;
    // The journal's line there and its text after the time; line 0 and an empty text where the
    // replay wrote a line that the journal does not have.
    int line = 0;
    QString recorded;
    // The replay's line there; empty where the journal has a line that the replay did not write.
    QString replayed;

    // "Bei Bausteinzeit 4213 ms weicht die Wiedergabe vom Journal ab: Zeile 17 …".
    QString describe() const;
};

// Holds the lines a replay writes against those of the session it replays, in order, and keeps
// the first one that differs. The session must outlive the check.
class JournalCheck {
public:
    explicit JournalCheck(const JournalSession& session) : session_(session) {}

    // A journal line the replay wrote, with its time.
    void write(const QString& line);
    // Compares the lines of both up to brick time nowMs, when the replay has reached it. Past
    // its last line the journal tells nothing: Kiwa had ended there.
    void compareUpTo(std::int64_t nowMs);
    // The replay starts again from the beginning: its lines are written anew. A departure found
    // stays, as the same replay finds it again.
    void restart();

    const std::optional<Departure>& departure() const { return departure_; }
    const std::vector<JournalLine>& written() const { return written_; }

private:
    const JournalSession& session_;
    std::vector<JournalLine> written_;
    std::size_t compared_ = 0;
    std::optional<Departure> departure_;
};

}  // namespace vbrick
