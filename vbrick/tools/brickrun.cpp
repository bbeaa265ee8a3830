// kiwa-brick-run: downloads a program into a virtual brick as Kiwa does, runs it in a built-in
// scene for a stretch of brick time, prints the brick's journal as it is written and ends with a
// summary. Teachers use it to try pupils' programs without a window, also in automatic checks.
//     kiwa-brick-run --scene arena --load quadrat.txt --run-ms 20000 [--journal out.txt]
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

#include "CallScript.h"
#include "PathPicture.h"
#include "ReadableError.h"
#include "RunWatch.h"
#include "RunnerHelp.h"
#include "SpiritOperations.h"
#include "component/BrickDispatch.h"
#include "component/JournalKeeper.h"
#include "sim/Seed.h"
#include "world/BuiltInScenes.h"

namespace {

// A mistake on the command line or in a file: exit status 2.
struct BadCommand : spirit::ReadableError {
    using spirit::ReadableError::ReadableError;
};
// The brick refused a call of the program file: exit status 1.
struct RefusedCall : spirit::ReadableError {
    using spirit::ReadableError::ReadableError;
};

// A program file is text of a few hundred lines; anything far larger is no program.
constexpr qint64 kMaxProgramBytes = 1024 * 1024;
// Runs shorter than this show no progress.
constexpr qint64 kQuietRunMs = 3000;

[[noreturn]] void bad(const QString& message) {
    throw BadCommand(message.toStdString());
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

vbrick::BuiltInScene sceneNamed(const QString& name) {
    QStringList known;
    for (const vbrick::BuiltInScene scene : vbrick::kBuiltInScenes) {
        if (vbrick::builtInSceneFileName(scene) == name) return scene;
        known << vbrick::builtInSceneFileName(scene);
    }
    bad(QStringLiteral("--scene: keine Szene %1 (bekannt: %2)")
            .arg(name, known.join(QStringLiteral(", "))));
}

// The number as written, checked against the range before it is narrowed.
qint64 numberOption(const QCommandLineParser& options, const QString& name, qint64 low,
                    qint64 high) {
    bool ok = false;
    const qint64 value = options.value(name).trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high) {
        bad(QStringLiteral("--%1: \"%2\" ist keine ganze Zahl von %3 bis %4")
                .arg(name, options.value(name))
                .arg(low)
                .arg(high));
    }
    return value;
}

QString readProgram(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) bad(QStringLiteral("%1: die Datei gibt es nicht").arg(path));
    if (!info.isFile()) bad(QStringLiteral("%1: keine gewöhnliche Datei").arg(path));
    if (info.size() > kMaxProgramBytes) {
        bad(QStringLiteral("%1: mit %2 Bytes zu groß für ein Programm (höchstens %3)")
                .arg(path)
                .arg(info.size())
                .arg(kMaxProgramBytes));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        bad(QStringLiteral("%1 lässt sich nicht lesen: %2").arg(path, file.errorString()));
    }
    return QString::fromUtf8(file.read(kMaxProgramBytes));
}

// The program's body. A journal holds the whole download: its body lies between TaskBegin and
// TaskEnd.
std::vector<spirit::ScriptedCall> programBody(std::vector<spirit::ScriptedCall> calls) {
    const auto isOp = [](spirit::Op op) {
        return [op](const spirit::ScriptedCall& call) {
            return call.member == static_cast<DispId>(op);
        };
    };
    const auto begin = std::find_if(calls.begin(), calls.end(), isOp(spirit::Op::TaskBegin));
    if (begin == calls.end()) return calls;
    const auto end = std::find_if(begin, calls.end(), isOp(spirit::Op::TaskEnd));
    return {begin + 1, end};
}

// The journal file, emptied; never the program file itself.
std::unique_ptr<vbrick::Journal> openJournal(const QString& path, const QString& programPath) {
    const QFileInfo journal(path);
    if (journal.exists() &&
        journal.canonicalFilePath() == QFileInfo(programPath).canonicalFilePath()) {
        bad(QStringLiteral("--journal: %1 ist die Programmdatei; sie bleibt, wie sie ist")
                .arg(path));
    }
    if (journal.isFile()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            bad(QStringLiteral("%1 lässt sich nicht schreiben: %2").arg(path, file.errorString()));
        }
    }
    try {
        auto opened = std::make_unique<vbrick::Journal>(path);
        opened->setFailureHandler([](const QString& message) {
            print(stderr, QStringLiteral("kiwa-brick-run: %1\n").arg(message));
        });
        return opened;
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
}

Variant call(IDispatch& brick, spirit::Op op, const std::vector<Variant>& args = {}) {
    return brick.invoke(static_cast<DispId>(op), DispParams::fromPositional(args));
}

// The calls of Kiwa's download frame around the program's body, then START. A call the brick
// refuses is named by its line in the file.
void download(IDispatch& brick, const QString& path, std::int16_t slot,
              const std::vector<spirit::ScriptedCall>& body) {
    call(brick, spirit::Op::LinkOpen);
    call(brick, spirit::Op::ProgramSlot, {Variant(slot)});
    call(brick, spirit::Op::TaskBegin, {Variant(std::int16_t{0})});
    for (const auto& step : body) {
        try {
            brick.invoke(step.member, DispParams::fromPositional(step.args));
        } catch (const std::exception& error) {
            throw RefusedCall(
                QStringLiteral("%1, Zeile %2: %3: %4")
                    .arg(path)
                    .arg(step.line)
                    .arg(spirit::callText(step.name, step.args), QString::fromUtf8(error.what()))
                    .toStdString());
        }
    }
    call(brick, spirit::Op::TaskEnd);
    call(brick, spirit::Op::TaskRun, {Variant(std::int16_t{0})});
}

// The brick counts the steps of a program; the file's reader counts its lines.
QString withFileLines(QString message, const std::vector<spirit::ScriptedCall>& body) {
    static const QRegularExpression step(QStringLiteral(R"(\(Schritt (\d+)\))"));
    const auto match = step.match(message);
    if (!match.hasMatch()) return message;
    const auto index = match.captured(1).toULongLong() - 1;
    if (index >= body.size()) return message;
    return message.replace(match.capturedStart(), match.capturedLength(),
                           QStringLiteral("(Zeile %1)").arg(body[index].line));
}

class Progress {
public:
    explicit Progress(qint64 totalMs) : totalMs_(totalMs), shown_(isatty(STDERR_FILENO) != 0) {
        clock_.start();
    }
    void update(qint64 doneMs) {
        if (!shown_ || clock_.elapsed() < kQuietRunMs || clock_.elapsed() - lastMs_ < 500) return;
        lastMs_ = clock_.elapsed();
        print(stderr, QStringLiteral("\rkiwa-brick-run: Bausteinzeit %1 von %2 s (%3 %)")
                          .arg(doneMs / 1000)
                          .arg(totalMs_ / 1000)
                          .arg(100 * doneMs / std::max<qint64>(1, totalMs_)));
        printedAny_ = true;
    }
    ~Progress() {
        if (printedAny_) print(stderr, QStringLiteral("\r\033[K"));
    }

private:
    qint64 totalMs_;
    bool shown_;
    bool printedAny_ = false;
    qint64 lastMs_ = 0;
    QElapsedTimer clock_;
};

QString endState(const std::optional<vbrick::TaskEvent>& last,
                 const std::vector<spirit::ScriptedCall>& body) {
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
                .arg(withFileLines(QString::fromStdString(last->message), body));
    }
    return {};
}

int run(const QCommandLineParser& options) {
    if (!options.isSet(QStringLiteral("load"))) bad(QStringLiteral("--load DATEI fehlt"));
    const QString programPath = options.value(QStringLiteral("load"));
    std::vector<spirit::ScriptedCall> body;
    try {
        body = programBody(spirit::parseCalls(readProgram(programPath)));
    } catch (const BadCommand&) {
        throw;
    } catch (const spirit::ReadableError& error) {
        bad(QStringLiteral("%1, %2").arg(programPath, QString::fromUtf8(error.what())));
    }
    const auto slot = static_cast<std::int16_t>(
        numberOption(options, QStringLiteral("slot"), 0, spirit::kSlotCount - 1));
    const qint64 runMs =
        numberOption(options, QStringLiteral("run-ms"), 0, std::numeric_limits<int>::max());
    std::uint32_t seed = 0;
    try {
        seed = vbrick::parseSeed(options.value(QStringLiteral("seed")), QStringLiteral("--seed"));
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
    const vbrick::BuiltInScene scene = sceneNamed(options.value(QStringLiteral("scene")));

    std::unique_ptr<vbrick::Journal> journal;
    if (options.isSet(QStringLiteral("journal"))) {
        journal = openJournal(options.value(QStringLiteral("journal")), programPath);
    }
    vbrick::VirtualBrick brick(vbrick::loadBuiltInScene(scene), seed);
    vbrick::BrickDispatch dispatch(brick.simulation());
    vbrick::keepJournal(
        [&journal](const QString& line) {
            print(stdout, line + QLatin1Char('\n'));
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
        if (options.isSet(QStringLiteral("csv")))
            watch.writeCsv(options.value(QStringLiteral("csv")));
    } catch (const spirit::ReadableError& error) {
        bad(QString::fromUtf8(error.what()));
    }
    const vbrick::Pose start = simulation.world().pose();
    download(dispatch, programPath, slot, body);
    watch.sample();
    {
        Progress progress(runMs);
        for (qint64 done = 0; done < runMs;) {
            const int step =
                static_cast<int>(std::min<qint64>(vbrick::RunWatch::kIntervalMs, runMs - done));
            simulation.advance(step);
            done += step;
            watch.sample();
            progress.update(done);
        }
    }
    std::fflush(stdout);
    if (options.isSet(QStringLiteral("picture"))) {
        try {
            vbrick::savePathPicture(simulation.world().scene(), simulation.world().path(),
                                    options.value(QStringLiteral("picture")));
        } catch (const spirit::ReadableError& error) {
            bad(QString::fromUtf8(error.what()));
        }
    }

    const vbrick::Pose& end = simulation.world().pose();
    print(stdout, QStringLiteral("\nZusammenfassung\n"
                                 "  Bausteinzeit: %1 ms\n"
                                 "  Gefahren: %2 cm\n"
                                 "  Start: x %3 cm, y %4 cm, Richtung %5°\n"
                                 "  Ende: x %6 cm, y %7 cm, Richtung %8°\n"
                                 "  Anstöße: %9\n")
                      .arg(runMs)
                      .arg(watch.distanceCm(), 0, 'f', 1)
                      .arg(start.x, 0, 'f', 1)
                      .arg(start.y, 0, 'f', 1)
                      .arg(start.heading, 0, 'f', 1)
                      .arg(end.x, 0, 'f', 1)
                      .arg(end.y, 0, 'f', 1)
                      .arg(end.heading, 0, 'f', 1)
                      .arg(watch.bumps()));
    print(stdout, QStringLiteral("  Programm: %1\n").arg(endState(lastTaskEvent, body)));
    const bool failed = lastTaskEvent && lastTaskEvent->kind == vbrick::TaskEvent::Kind::Fail;
    return failed ? kProgramFailed : kRunOk;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.addOptions({
        {{QStringLiteral("h"), QStringLiteral("help")}, QString()},
        {QStringLiteral("scene"), QString(), QStringLiteral("name"), QStringLiteral("arena")},
        {QStringLiteral("load"), QString(), QStringLiteral("file")},
        {QStringLiteral("slot"), QString(), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("run-ms"), QString(), QStringLiteral("ms"), QStringLiteral("10000")},
        {QStringLiteral("seed"), QString(), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("journal"), QString(), QStringLiteral("file")},
        {QStringLiteral("csv"), QString(), QStringLiteral("file")},
        {QStringLiteral("picture"), QString(), QStringLiteral("file")},
    });
    try {
        if (!options.parse(application.arguments())) {
            bad(QStringLiteral("%1 (kiwa-brick-run --help zeigt die Optionen)")
                    .arg(options.unknownOptionNames().isEmpty()
                             ? options.errorText()
                             : QStringLiteral("unbekannte Option %1")
                                   .arg(options.unknownOptionNames().join(QStringLiteral(", ")))));
        }
        if (options.isSet(QStringLiteral("help"))) {
            print(stdout, runnerHelp());
            return kRunOk;
        }
        if (!options.positionalArguments().isEmpty()) {
            bad(QStringLiteral("unerwartet: %1").arg(options.positionalArguments().join(' ')));
        }
        return run(options);
    } catch (const BadCommand& error) {
        print(stderr, QStringLiteral("kiwa-brick-run: %1\n").arg(QString::fromUtf8(error.what())));
        return kBadCommand;
    } catch (const RefusedCall& error) {
        print(stderr, QStringLiteral("kiwa-brick-run: der Baustein lehnt ab: %1\n")
                          .arg(QString::fromUtf8(error.what())));
        return kCallRefused;
    }
}
