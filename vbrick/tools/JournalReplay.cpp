/*
 * Recognises a journal by its first line that is not blank, picks one of its sessions and plays
 * that into a brick while checking the lines the brick writes. journalAt loads and chooses;
 * JournalPlayer hooks its check to the brick's journal when it is built, before a call is played.
 * During play, playCalls asks advanceTo to move the simulation on, and the watch samples on the
 * way. departure then compares up to the brick time reached.
 */
#include "tools/JournalReplay.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <algorithm>

#include "ReadableError.h"
#include "component/BrickDispatch.h"
#include "component/JournalKeeper.h"
#include "component/SessionReplay.h"
#include "component/VirtualBrick.h"
#include "tools/RunWatch.h"

namespace vbrick {

namespace {

// Enough of the file's beginning to find its first line that is not blank.
constexpr qint64 kPeekBytes = 4096;

[[noreturn]] void fail(const QString& message) {
    throw spirit::ReadableError(message.toStdString());
}

bool startsLikeJournal(const QString& path) {
    QFile file(path);
    // isFile is asked first, so that a pipe or a device is not opened here; like a file that
    // cannot be opened, it counts as no journal.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.read(kPeekBytes)).split(QLatin1Char('\n'));
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const QString& line) { return !line.trimmed().isEmpty(); });
    return first != lines.end() && looksLikeJournalLine(*first);
}

QString sessionText(const JournalSession& session) {
    return QStringLiteral("Sitzung %1 (Zeilen %2 bis %3, %4 s Bausteinzeit)")
        .arg(session.number)
        .arg(session.firstLine)
        .arg(session.lastLine)
        .arg(QLocale(QLocale::German)
                 .toString(static_cast<double>(session.endMs()) / 1000.0, 'f', 1));
}

}  // namespace

QString JournalToPlay::note() const {
    if (sessions.size() == 1) {
        return QStringLiteral("Journal mit einer Sitzung: gespielt wird %1.\n")
            .arg(sessionText(session()));
    }
    QStringList others;
    for (const JournalSession& other : sessions) {
        if (other.number != session().number) others << sessionText(other);
    }
    return QStringLiteral(
               "Journal mit %1 Sitzungen: gespielt wird %2; nicht gespielt: %3. "
               "--journal-session N spielt eine andere.\n")
        .arg(sessions.size())
        .arg(sessionText(session()), others.join(QStringLiteral(", ")));
}

std::optional<JournalToPlay> journalAt(const QString& path, std::optional<int> sessionNumber) {
    if (!startsLikeJournal(path)) {
        if (sessionNumber) {
            fail(
                QStringLiteral("--journal-session: %1 ist kein Journal, sondern eine Programmdatei")
                    .arg(path));
        }
        return std::nullopt;
    }
    JournalToPlay journal{loadJournal(path), 0};
    const auto count = static_cast<int>(journal.sessions.size());
    if (sessionNumber && (*sessionNumber < 1 || *sessionNumber > count)) {
        fail(QStringLiteral("--journal-session: %1 hält Sitzung 1 bis %2, nicht %3")
                 .arg(path)
                 .arg(count)
                 .arg(*sessionNumber));
    }
    // Session numbers count from 1, indexes from 0: of three sessions, no number chooses index 2,
    // the last.
    journal.played = static_cast<std::size_t>(sessionNumber.value_or(count) - 1);
    return journal;
}

JournalPlayer::JournalPlayer(const JournalSession& session, VirtualBrick& brick,
                             BrickDispatch& dispatch)
    : session_(session), brick_(brick), dispatch_(dispatch), check_(session) {
    // The lambda holds this, so it may be called only while the player lives.
    keepJournal([this](const QString& line) { check_.write(line); }, brick, dispatch);
}

void JournalPlayer::play(RunWatch& watch) {
    // A session without calls has no last call to read, so its end is 0.
    const std::int64_t lastCallMs = session_.calls.empty() ? 0 : session_.calls.back().ms;
    playCalls(session_, 0, lastCallMs, dispatch_, [&](std::int64_t ms) { advanceTo(ms, watch); });
}

void JournalPlayer::advanceTo(std::int64_t ms, RunWatch& watch) {
    Simulation& simulation = brick_.simulation();
    while (simulation.nowMs() < ms) {
        // On the watch's grid, as the run after the calls samples.
        const std::int64_t now = simulation.nowMs();
        // The next multiple of the interval strictly after now, so that a grid point just sampled
        // is not sampled again. With an interval of 100, now 250 and ms 320, the steps go to 300,
        // which is sampled, and to 320, which is not.
        const std::int64_t nextSample = (now / RunWatch::kIntervalMs + 1) * RunWatch::kIntervalMs;
        simulation.advance(static_cast<int>(std::min(ms, nextSample) - now));
        if (simulation.nowMs() == nextSample) watch.sample();
    }
}

const std::optional<Departure>& JournalPlayer::departure() {
    // Brings the check up to the present brick time first, so a later call may find a departure
    // that an earlier one did not.
    check_.compareUpTo(brick_.simulation().nowMs());
    return check_.departure();
}

}  // namespace vbrick
