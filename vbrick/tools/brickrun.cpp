// kiwa-brick-run: downloads a program into a virtual brick as Kiwa does, runs it in a built-in
// scene or a scene file's for a stretch of brick time, prints the brick's journal as it is
// written and ends with a summary. Teachers use it to try pupils' programs without a window,
// also in automatic checks.
//     kiwa-brick-run --scene arena --load quadrat.txt --run-ms 20000 [--journal out.txt]
#include <unistd.h>

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "BrickOperations.h"
#include "ReadableError.h"
#include "SpiritOperations.h"
#include "SystemError.h"
#include "component/BrickDispatch.h"
#include "component/Download.h"
#include "component/JournalKeeper.h"
#include "ole/QtPluginFolders.h"
#include "sim/Seed.h"
#include "tools/CsvFormat.h"
#include "tools/GermanNumber.h"
#include "tools/JournalReplay.h"
#include "tools/OutputTargets.h"
#include "tools/PathPicture.h"
#include "tools/RunOutputs.h"
#include "tools/RunWatch.h"
#include "tools/RunnerHelp.h"
#include "tools/RunnerOptions.h"
#include "world/BuiltInScenes.h"
#include "world/ProgramScenes.h"
#include "world/SceneChoice.h"
#include "world/SceneFile.h"

namespace {

// A mistake on the command line or in a file: exit status 2.
struct BadCommand : spirit::ReadableError {
    using spirit::ReadableError::ReadableError;
};

// Runs shorter than this show no progress.
constexpr qint64 kQuietRunMs = 3000;

[[noreturn]] void bad(const QString& message) {
    throw BadCommand(message.toStdString());
}

void printError(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

vbrick::Scene sceneNamed(const QString& value) {
    try {
        return vbrick::SceneChoice::named(value, QStringLiteral("--scene")).scene();
    } catch (const vbrick::SceneError& error) {
        bad(error.message());
    }
}

// The number as written, checked against the option's range before it is narrowed.
qint64 numberOption(const QCommandLineParser& options, const QString& name) {
    const NumberRange range = runnerOption(name).range.value();
    bool ok = false;
    const qint64 value = options.value(name).trimmed().toLongLong(&ok);
    if (!ok || value < range.low || value > range.high) {
        bad(QStringLiteral("--%1: \"%2\" ist keine ganze Zahl von %3 bis %4")
                .arg(name, options.value(name))
                .arg(range.low)
                .arg(range.high));
    }
    return value;
}

// The journal file, begun empty: the journal appends to its file, as Kiwa's own does.
std::unique_ptr<vbrick::Journal> openJournal(const QString& path,
                                             vbrick::OutputFailures& failures) {
    if (QFileInfo(path).isFile() && ::truncate(QFile::encodeName(path).constData(), 0) != 0) {
        const int error = errno;
        bad(QStringLiteral("Das Journal „%1“ lässt sich nicht leeren: %2")
                .arg(path, spirit::systemErrorText(error)));
    }
    try {
        auto opened = std::make_unique<vbrick::Journal>(path);
        opened->setFailureHandler(
            [&failures](const QString& message) { failures.report(message); });
        return opened;
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
}

// No output may destroy a file it was not meant for, nor be found unwritable after the run.
void checkOutputs(const QCommandLineParser& options, const QString& programPath) {
    vbrick::OutputTargets targets(programPath, options.isSet(QStringLiteral("overwrite")));
    try {
        targets.checkStandardOutput();
        for (const auto& [name, kind] : {std::pair{"journal", vbrick::OutputKind::Journal},
                                         std::pair{"csv", vbrick::OutputKind::Csv},
                                         std::pair{"picture", vbrick::OutputKind::Picture}}) {
            const QString option = QString::fromLatin1(name);
            if (options.isSet(option)) {
                targets.check(QStringLiteral("--") + option, options.value(option), kind);
            }
        }
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
}

class Progress {
public:
    explicit Progress(qint64 totalMs) : totalMs_(totalMs), shown_(isatty(STDERR_FILENO) != 0) {
        clock_.start();
    }
    void update(qint64 doneMs) {
        if (!shown_ || clock_.elapsed() < kQuietRunMs || clock_.elapsed() - lastMs_ < 500) return;
        lastMs_ = clock_.elapsed();
        printError(QStringLiteral("\rkiwa-brick-run: Bausteinzeit %1 von %2 s (%3 %)")
                       .arg(doneMs / 1000)
                       .arg(totalMs_ / 1000)
                       .arg(100 * doneMs / std::max<qint64>(1, totalMs_)));
        printedAny_ = true;
    }
    ~Progress() {
        if (printedAny_) printError(QStringLiteral("\r\033[K"));
    }

private:
    qint64 totalMs_;
    bool shown_;
    bool printedAny_ = false;
    qint64 lastMs_ = 0;
    QElapsedTimer clock_;
};

// Whether the program has a step to run: calls that take effect at once are no steps, and START
// finds nothing to start in a program of such calls alone.
bool hasSteps(const vbrick::ProgramFile& program) {
    return std::any_of(program.body.begin(), program.body.end(), [](const auto& call) {
        const spirit::Operation* operation = spirit::findOperation(call.member);
        return operation && operation->recorded;
    });
}

QString endState(const std::optional<vbrick::TaskEvent>& last, const vbrick::ProgramFile& program) {
    // A replayed journal has no program file of its own, and its path stays empty.
    if (!last && !program.path.isEmpty() && !hasSteps(program)) {
        return QStringLiteral(
            "nicht gestartet: in der Datei steht kein Programmschritt, "
            "nur Aufrufe, die sofort wirken");
    }
    if (!last) return QStringLiteral("nicht gestartet");
    switch (last->kind) {
        case vbrick::TaskEvent::Kind::Run:
            return QStringLiteral("läuft noch");
        case vbrick::TaskEvent::Kind::End:
            return QStringLiteral("beendet");
        case vbrick::TaskEvent::Kind::Halt:
            return QStringLiteral("angehalten");
        case vbrick::TaskEvent::Kind::Fail:
            return QStringLiteral("gescheitert: %1")
                .arg(vbrick::withFileLines(QString::fromStdString(last->message), program));
    }
    return {};
}

// Runs the program for runMs of brick time, sampling every interval; returns the brick time run.
// A readable error of the simulation ends the run early, told after the journal printed so far.
qint64 runFor(vbrick::Simulation& simulation, vbrick::RunWatch& watch, qint64 runMs,
              vbrick::StandardOutput& out) {
    qint64 done = 0;
    try {
        Progress progress(runMs);
        while (done < runMs) {
            const int step =
                static_cast<int>(std::min<qint64>(vbrick::RunWatch::kIntervalMs, runMs - done));
            simulation.advance(step);
            done += step;
            watch.sample();
            progress.update(done);
        }
    } catch (const spirit::ReadableError& error) {
        out.flush();
        printError(QStringLiteral("kiwa-brick-run: der Lauf bricht bei Bausteinzeit %1 ms ab: %2\n")
                       .arg(done)
                       .arg(QString::fromUtf8(error.what())));
    }
    return done;
}

int run(const QCommandLineParser& options, vbrick::StandardOutput& out,
        vbrick::OutputFailures& failures) {
    if (!options.isSet(QStringLiteral("load"))) bad(QStringLiteral("--load DATEI fehlt"));
    const QString programPath = options.value(QStringLiteral("load"));
    const std::optional<int> session = options.isSet(QStringLiteral("journal-session"))
                                           ? std::optional(static_cast<int>(numberOption(
                                                 options, QStringLiteral("journal-session"))))
                                           : std::nullopt;
    // A journal is played whole, each call at its brick time; a program is downloaded.
    std::optional<vbrick::JournalToPlay> journalToPlay;
    vbrick::ProgramFile program;
    try {
        journalToPlay = vbrick::journalAt(programPath, session);
        if (!journalToPlay) program = vbrick::readProgramFile(programPath);
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
    const auto slot = static_cast<std::int16_t>(numberOption(options, QStringLiteral("slot")));
    const qint64 runMs = numberOption(options, QStringLiteral("run-ms"));
    std::uint32_t seed = 0;
    try {
        seed = vbrick::parseSeed(options.value(QStringLiteral("seed")), QStringLiteral("--seed"));
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
    vbrick::Scene scene = sceneNamed(options.value(QStringLiteral("scene")));
    vbrick::CsvFormat csvFormat = vbrick::CsvFormat::German;
    try {
        csvFormat = vbrick::csvFormatNamed(options.value(QStringLiteral("csv-format")));
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
    checkOutputs(options, programPath);

    std::unique_ptr<vbrick::Journal> journal;
    if (options.isSet(QStringLiteral("journal"))) {
        journal = openJournal(options.value(QStringLiteral("journal")), failures);
    }
    vbrick::VirtualBrick brick(std::move(scene), seed);
    vbrick::BrickDispatch dispatch(brick.simulation());
    vbrick::keepJournal(
        [&journal, &out](const QString& line) {
            out.print(line + QLatin1Char('\n'));
            if (journal) journal->append(line);
        },
        brick, dispatch);
    std::optional<vbrick::TaskEvent> lastTaskEvent;
    vbrick::BrickCallbacks taskWatch;
    taskWatch.taskEvent = [&lastTaskEvent](const vbrick::TaskEvent& event) {
        lastTaskEvent = event;
    };
    brick.addListener(std::move(taskWatch));

    vbrick::Simulation& simulation = brick.simulation();
    vbrick::RunWatch watch(simulation);
    try {
        if (options.isSet(QStringLiteral("csv"))) {
            watch.writeCsv(options.value(QStringLiteral("csv")), csvFormat,
                           [&failures](const QString& message) { failures.report(message); });
        }
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
    const vbrick::Pose start = simulation.world().pose();
    std::optional<vbrick::JournalPlayer> player;
    if (journalToPlay) {
        out.print(journalToPlay->note());
        player.emplace(journalToPlay->session(), brick, dispatch);
    }
    try {
        if (player) {
            player->play(watch);
        } else {
            vbrick::download(dispatch, program, slot);
        }
    } catch (const vbrick::RefusedCall& error) {
        out.flush();
        printError(QStringLiteral("kiwa-brick-run: der Baustein lehnt ab: %1\n")
                       .arg(QString::fromUtf8(error.what())));
        watch.finishCsv();
        return kCallRefused;
    }
    watch.sample();
    const qint64 playedMs = simulation.nowMs();
    const qint64 ranMs = playedMs + runFor(simulation, watch, runMs, out);
    watch.finishCsv();
    if (options.isSet(QStringLiteral("picture"))) {
        try {
            vbrick::DrivenPath driven{simulation.world().path(), simulation.world().pose().heading,
                                      watch.bumpPoints()};
            // A vehicle that never moved has no path, yet its start and end are shown.
            if (driven.points.empty()) {
                driven.points.push_back(simulation.world().pose().position());
            }
            vbrick::savePathPicture(simulation.world().scene(), driven,
                                    options.value(QStringLiteral("picture")));
        } catch (const spirit::ReadableError& error) {
            failures.report(QString::fromUtf8(error.what()));
        }
    }

    const vbrick::Pose& end = simulation.world().pose();
    out.print(QStringLiteral("\nZusammenfassung\n"
                             "  Bausteinzeit: %1 ms\n"
                             "  Gefahren: %2 cm\n"
                             "  Start: x %3 cm, y %4 cm, Richtung %5°\n"
                             "  Ende: x %6 cm, y %7 cm, Richtung %8°\n"
                             "  Anstöße: %9\n")
                  .arg(ranMs)
                  .arg(vbrick::germanDecimal(watch.distanceCm(), 1),
                       vbrick::germanDecimal(start.x, 1), vbrick::germanDecimal(start.y, 1),
                       vbrick::germanDecimal(start.heading, 1), vbrick::germanDecimal(end.x, 1),
                       vbrick::germanDecimal(end.y, 1), vbrick::germanDecimal(end.heading, 1))
                  .arg(watch.bumps()));
    out.print(QStringLiteral("  Programm: %1\n").arg(endState(lastTaskEvent, program)));
    // A ready-made program in a scene not made for it rarely does what the pupil expects.
    if (const auto hint = vbrick::sceneHint(simulation.world().scene(),
                                            simulation.engine().storedTask(slot, 0))) {
        out.print(QStringLiteral("  Hinweis: %1 Mit --scene %2 läuft es dort.\n")
                      .arg(hint->text, vbrick::builtInSceneFileName(hint->madeFor)));
    }
    if (player && player->departure()) {
        out.print(QStringLiteral("  Abweichung: %1\n").arg(player->departure()->describe()));
    }
    // The runner started the program itself: when it never ran, there is nothing to judge. A
    // replayed journal starts what Kiwa started, and a session of driving by hand starts nothing.
    if (!player && !lastTaskEvent) return kNotStarted;
    const bool failed = ranMs < playedMs + runMs ||
                        (lastTaskEvent && lastTaskEvent->kind == vbrick::TaskEvent::Kind::Fail);
    return failed ? kProgramFailed : kRunOk;
}

QtMessageHandler qtDefaultMessages = nullptr;

// Qt looks for a Wayland display in the user's runtime folder before it reads the platform, and
// warns when a CI job or cron has no such folder; the runner opens no display at all.
void withoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtDefaultMessages(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // Writing the picture asks Qt's image plugins; a teacher may run a copy from a shared folder.
    keepQtPluginsToInstalledFolders();
    // The picture's scale and legend are text, which Qt draws only with a QGuiApplication; the
    // offscreen platform needs no display, and the runner shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtDefaultMessages = qInstallMessageHandler(withoutRuntimeFolderWarning);
    QGuiApplication application(argc, argv);
    qInstallMessageHandler(qtDefaultMessages);
    QCommandLineParser options;
    options.addOptions(commandLineOptions());
    vbrick::OutputFailures failures;
    vbrick::StandardOutput out(failures);
    int status = kRunOk;
    try {
        if (!options.parse(application.arguments())) {
            bad(QStringLiteral("%1 (kiwa-brick-run --help zeigt die Optionen)")
                    .arg(options.unknownOptionNames().isEmpty()
                             ? options.errorText()
                             : QStringLiteral("unbekannte Option %1")
                                   .arg(options.unknownOptionNames().join(QStringLiteral(", ")))));
        }
        if (options.isSet(QStringLiteral("help"))) {
            out.print(runnerHelp());
        } else if (!options.positionalArguments().isEmpty()) {
            bad(QStringLiteral("unerwartet: %1").arg(options.positionalArguments().join(' ')));
        } else {
            status = run(options, out, failures);
        }
    } catch (const BadCommand& error) {
        printError(QStringLiteral("kiwa-brick-run: %1\n").arg(QString::fromUtf8(error.what())));
        status = kBadCommand;
    } catch (...) {
        // A fault of the runner itself still leaves the journal printed so far in place.
        std::fflush(stdout);
        throw;
    }
    out.close();
    return failures.any() ? kOutputFailed : status;
}
