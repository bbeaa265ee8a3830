/*
 * Recovers from a journal what a brick needs to hold its programs again. The reader follows each
 * session call by call, gathers the steps of a definition until its TaskEnd, and keeps finished
 * downloads and settings in one list in their recorded order. Other calls that act are counted as
 * passed over. The list can then be sent to a brick and summed up in a sentence. A file that does
 * not start like a journal is read as a single program.
 */
#include "component/JournalPrograms.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <utility>

#include "BrickOperations.h"
#include "ole/Exceptions.h"
#include "sim/JournalRecord.h"

namespace vbrick {

namespace {

using spirit::Op;

constexpr int kNamesShown = 3;
// A journal's line is short; a file whose first line is longer is no journal.
constexpr qint64 kLongestFirstLine = 4096;

[[noreturn]] void fail(const QString& message) {
    throw spirit::ReadableError(message.toStdString());
}

bool is(const spirit::ScriptedCall& call, Op op) {
    return call.member == static_cast<DispId>(op);
}

// The calls that set how a program runs rather than making the brick act.
bool isSetting(const spirit::ScriptedCall& call) {
    return is(call, Op::MotorsPower) || is(call, Op::SensorKind) || is(call, Op::SensorScaling) ||
           is(call, Op::AuxiliarySetting);
}

// The calls that ask and change nothing a program needs.
bool isQuery(const spirit::ScriptedCall& call) {
    for (const Op op :
         {Op::LinkOpen, Op::LinkClose, Op::ProbeA, Op::ProbeB, Op::ProbeC, Op::BatteryLevel}) {
        if (is(call, op)) return true;
    }
    return false;
}

bool isRecorded(int member) {
    // A member that is not in the operation table counts as not recorded.
    const spirit::Operation* operation = spirit::findOperation(member);
    return operation && operation->recorded;
}

// Follows one brick through the journal as its recorder and slot choice did.
class JournalReader {
public:
    explicit JournalReader(const QString& path) : path_(path) { result_.path = path; }

    void session(const JournalSession& session) {
        // Each session starts with no open definition and slot 0, while the results go on growing
        // across sessions. A definition left open by the session before is dropped and not counted
        // as passed over.
        definition_.reset();
        slot_ = 0;
        confirmationDue_ = false;
        auto call = session.calls.begin();
        for (const JournalLine& line : session.lines) {
            // Lines and calls are walked side by side. The call iterator moves on only at a call
            // line, which keeps each answer with its call.
            if (line.kind != JournalLine::Kind::CallLine || call == session.calls.end()) continue;
            // The call's text ends at the first ") -> ", as the journal's reader takes it.
            const QString answer = line.text.mid(line.text.indexOf(QStringLiteral(") -> ")) + 5);
            if (answer.startsWith(QStringLiteral("error:"))) {
                refused(call->call.member);
            } else {
                answered(call->call);
            }
            ++call;
        }
    }

    JournalPrograms finish() { return std::move(result_); }

private:
    // A refused step or TaskEnd ends the definition; any other refusal changed nothing.
    void refused(int member) {
        if (definition_ && (isRecorded(member) || member == static_cast<int>(Op::TaskEnd))) {
            passOverDefinition();
        }
    }

    void answered(const spirit::ScriptedCall& call) {
        // Any answered call clears the flag, so only a SoundPreset that is the next answered call
        // after a download counts as its confirmation. A later one is passed over like other
        // calls.
        const bool confirmation = std::exchange(confirmationDue_, false);
        if (is(call, Op::TaskBegin)) {
            // A second TaskBegin replaces an open definition, whose steps are counted before they
            // are lost.
            passOverDefinition();
            // Slot 0 and this line number are only starting values; stored puts in the real ones
            // at TaskEnd.
            definition_ =
                JournalDownload{{path_, {}, call.line}, 0, number(call, spirit::kTaskCount)};
        } else if (is(call, Op::TaskEnd)) {
            stored(call);
        } else if (is(call, Op::ProgramSlot)) {
            slot_ = number(call, spirit::kSlotCount);
        } else if (definition_ && isRecorded(call.member)) {
            definition_->program.body.push_back(call);
        } else if (isSetting(call)) {
            result_.loads.emplace_back(call);
            ++result_.settings;
        } else if (!isQuery(call) && !(confirmation && is(call, Op::SoundPreset))) {
            passOver(call.name);
        }
    }

    void stored(const spirit::ScriptedCall& call) {
        // A TaskEnd with no open definition stores nothing and is not counted.
        if (!definition_) return;
        // The slot selected at TaskEnd is the one that counts, even if it was changed after
        // TaskBegin.
        definition_->slot = slot_;
        definition_->program.lastLine = call.line;
        result_.loads.emplace_back(std::move(*definition_));
        // Moving from the value leaves the optional filled, so it has to be emptied here or later
        // steps would join a spent definition.
        definition_.reset();
        ++result_.downloads;
        // Kiwa confirms each download with a sound, which belongs to the download.
        confirmationDue_ = true;
    }

    // A definition replaced or refused is passed over with its steps.
    void passOverDefinition() {
        if (!definition_) return;
        for (const spirit::ScriptedCall& step : definition_->program.body) passOver(step.name);
        definition_.reset();
    }

    void passOver(const QString& name) {
        // Counts every call but lists each name once: three calls under two names give a count of
        // 3 and two names.
        ++result_.passedOver;
        if (!result_.passedOverNames.contains(name)) result_.passedOverNames << name;
    }

    // The one argument of a call that chooses a slot or a task; a brick that answered it had
    // one in range.
    std::int16_t number(const spirit::ScriptedCall& call, int count) const {
        // The size is tested first so that front is not called on an empty list, and the type
        // before the value is read. With a count of 5, the numbers 0 to 4 fit.
        const bool fits = call.args.size() == 1 && call.args.front().type() == VarType::I2 &&
                          call.args.front().toInt16() >= 0 && call.args.front().toInt16() < count;
        if (!fits) {
            fail(QStringLiteral("%1, Zeile %2: %3 hat der Baustein nie angenommen")
                     .arg(path_)
                     .arg(call.line)
                     .arg(spirit::callText(call.name, call.args)));
        }
        return call.args.front().toInt16();
    }

    QString path_;
    JournalPrograms result_;
    std::optional<JournalDownload> definition_;
    std::int16_t slot_ = 0;
    bool confirmationDue_ = false;
};

QString counted(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

}  // namespace

bool startsAsJournal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    while (!file.atEnd()) {
        // Empty lines at the start are skipped and the first other line decides. The limit keeps a
        // file without line ends from being read whole.
        const QString line = QString::fromUtf8(file.readLine(kLongestFirstLine)).trimmed();
        if (!line.isEmpty()) return looksLikeJournalLine(line);
    }
    return false;
}

JournalPrograms journalPrograms(const QString& path, const std::vector<JournalSession>& sessions) {
    JournalReader reader(path);
    for (const JournalSession& session : sessions) reader.session(session);
    return reader.finish();
}

std::variant<ProgramFile, JournalPrograms> readProgramOrJournal(const QString& path) {
    // A folder or a missing path is not opened here; it goes on to readProgramFile, which reports
    // what is wrong with it.
    if (QFileInfo(path).isFile() && startsAsJournal(path)) {
        return journalPrograms(path, loadJournal(path));
    }
    return readProgramFile(path);
}

void loadJournalPrograms(IDispatch& brick, const JournalPrograms& programs) {
    // The recorded order is kept, so each setting takes effect before or after the same downloads
    // as in the journal. The first refusal ends the loading, and what was loaded before it stays
    // on the brick.
    for (const JournalPrograms::Load& load : programs.loads) {
        if (const auto* download = std::get_if<JournalDownload>(&load)) {
            downloadProgram(brick, download->program, download->slot, download->task);
            continue;
        }
        const auto& setting = std::get<spirit::ScriptedCall>(load);
        try {
            brick.invoke(setting.member, DispParams::fromPositional(setting.args));
        } catch (const Exception& error) {
            throw RefusedCall(
                QStringLiteral("%1, Zeile %2: %3: %4")
                    .arg(programs.path)
                    .arg(setting.line)
                    .arg(spirit::callText(setting.name, setting.args), error.Message())
                    .toStdString());
        }
    }
}

QString journalSummary(const JournalPrograms& programs) {
    QStringList slotNumbers;
    for (const JournalPrograms::Load& load : programs.loads) {
        const auto* download = std::get_if<JournalDownload>(&load);
        // A slot loaded more than once is named once, at its first place: downloads to 0, 2 and 0
        // give "0, 2".
        if (download && !slotNumbers.contains(QString::number(download->slot))) {
            slotNumbers << QString::number(download->slot);
        }
    }
    QStringList loaded;
    if (!slotNumbers.isEmpty())
        loaded << QStringLiteral("Programmplatz ") + slotNumbers.join(QStringLiteral(", "));
    if (programs.settings > 0) loaded << counted(programs.settings, "Einstellung", "Einstellungen");
    QString passedOver = QStringLiteral("nichts");
    if (programs.passedOver > 0) {
        QStringList names = programs.passedOverNames.mid(0, kNamesShown);
        // The mark shows that names were left out: five calls under the names A, B, C and D read
        // "5 Aufrufe (A, B, C, …)".
        if (programs.passedOverNames.size() > kNamesShown) names << QStringLiteral("…");
        passedOver = QStringLiteral("%1 (%2)").arg(
            counted(programs.passedOver, "Aufruf", "Aufrufe"), names.join(QStringLiteral(", ")));
    }
    return QStringLiteral("Aus dem Journal geladen: %1; übergangen: %2")
        .arg(loaded.isEmpty() ? QStringLiteral("nichts") : loaded.join(QStringLiteral(", ")),
             passedOver);
}

}  // namespace vbrick
