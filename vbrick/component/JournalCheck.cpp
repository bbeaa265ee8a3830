/*
 * Collects the lines of a replay and compares them with those of the recorded session. One index
 * walks both lists in step, so each line is compared once, and the first difference is kept and
 * ends all further comparing. Lines must be written before compareUpTo is called for their time,
 * or they count as missing.
 */
#include "component/JournalCheck.h"

#include <algorithm>

namespace vbrick {

namespace {

// The journal's kind of a line the replay wrote, from its first word after the time.
JournalLine::Kind kindOf(const QString& text) {
    if (text.startsWith(QLatin1String("call "))) return JournalLine::Kind::CallLine;
    if (text.startsWith(QLatin1String("task "))) return JournalLine::Kind::TaskLine;
    return JournalLine::Kind::PoseLine;
}

}  // namespace

QString Departure::describe() const {
    QString where;
    if (recorded.isEmpty()) {
        where = QStringLiteral("die Wiedergabe schreibt „%1“, das Journal nichts").arg(replayed);
    } else if (replayed.isEmpty()) {
        where = QStringLiteral("Zeile %1 „%2“ fehlt in der Wiedergabe").arg(line).arg(recorded);
    } else {
        where =
            QStringLiteral("Zeile %1 „%2“, die Wiedergabe „%3“").arg(line).arg(recorded, replayed);
    }
    return QStringLiteral(
               "Bei Bausteinzeit %1 ms weicht die Wiedergabe vom Journal ab: %2. "
               "Lief die Sitzung in einer anderen Szene, mit einem anderen Startwert "
               "oder wurde das Fahrzeug von Hand bewegt?")
        .arg(ms)
        .arg(where);
}

void JournalCheck::write(const QString& line) {
    // "4213 task run 0 0" is split into the time 4213 and the text "task run 0 0". The line number
    // stays 0, as the line is in no file.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString text = line.mid(space + 1);
    written_.push_back({kindOf(text), line.left(space).toLongLong(), text, 0});
}

void JournalCheck::restart() {
    written_.clear();
    compared_ = 0;
}

void JournalCheck::compareUpTo(std::int64_t nowMs) {
    if (departure_) return;
    const std::int64_t until = std::min(nowMs, session_.endMs());
    const auto& recorded = session_.lines;
    for (; compared_ < written_.size() || compared_ < recorded.size(); ++compared_) {
        // A line later than the limit counts as not there yet. With the limit at 500, a journal
        // line at 480 and the replay's next line at 510, only the journal's is due, which is a
        // departure.
        const JournalLine* mine = compared_ < written_.size() && written_[compared_].ms <= until
                                      ? &written_[compared_]
                                      : nullptr;
        const JournalLine* theirs = compared_ < recorded.size() && recorded[compared_].ms <= until
                                        ? &recorded[compared_]
                                        : nullptr;
        // Nothing is due on either side; the index stays, so the next call goes on from here.
        if (!mine && !theirs) return;
        if (mine && theirs && mine->ms == theirs->ms && mine->text == theirs->text) continue;
        Departure found;
        if (theirs) {
            found.ms = theirs->ms;
            found.line = theirs->line;
            found.recorded = theirs->text;
        }
        if (mine) {
            // The earlier time is where the two part: 470 for a replay line at 470 against a
            // journal line at 480.
            found.ms = theirs ? std::min(theirs->ms, mine->ms) : mine->ms;
            found.replayed = mine->text;
        }
        departure_ = found;
        return;
    }
}

}  // namespace vbrick
