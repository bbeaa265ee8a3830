// kiwa-brick-run: downloads a program into a virtual brick as Kiwa does, runs it in a built-in
// scene for a stretch of brick time and prints the brick's journal and the final pose.
//     kiwa-brick-run --scene arena --load quadrat.txt --run-ms 20000 [--journal out.txt]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

#include "CallScript.h"
#include "SpiritOperations.h"
#include "component/BrickDispatch.h"
#include "component/JournalKeeper.h"
#include "world/BuiltInScenes.h"

namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

vbrick::BuiltInScene sceneNamed(const QString& name) {
    QStringList known;
    for (const vbrick::BuiltInScene scene : vbrick::kBuiltInScenes) {
        if (vbrick::builtInSceneFileName(scene) == name) return scene;
        known << vbrick::builtInSceneFileName(scene);
    }
    fail(QStringLiteral("no scene %1 (known: %2)").arg(name, known.join(QStringLiteral(", "))));
}

int numberOption(const QCommandLineParser& options, const QString& name) {
    bool ok = false;
    const int value = options.value(name).toInt(&ok);
    if (!ok || value < 0) fail(QStringLiteral("--%1 needs a whole number of 0 or more").arg(name));
    return value;
}

QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    return QString::fromUtf8(file.readAll());
}

Variant call(IDispatch& brick, DispId member, const std::vector<Variant>& args) {
    return brick.invoke(member, DispParams::fromPositional(args));
}

Variant call(IDispatch& brick, spirit::Op op, const std::vector<Variant>& args = {}) {
    return call(brick, static_cast<DispId>(op), args);
}

// The calls of Kiwa's download frame around the program's body, then START.
void download(IDispatch& brick, std::int16_t slot, const std::vector<spirit::ScriptedCall>& body) {
    call(brick, spirit::Op::LinkOpen);
    call(brick, spirit::Op::ProgramSlot, {Variant(slot)});
    call(brick, spirit::Op::TaskBegin, {Variant(std::int16_t{0})});
    for (const auto& step : body) call(brick, step.member, step.args);
    call(brick, spirit::Op::TaskEnd);
    call(brick, spirit::Op::TaskRun, {Variant(std::int16_t{0})});
}

int run(const QCommandLineParser& options) {
    const auto body = spirit::parseCalls(readFile(options.value(QStringLiteral("load"))));
    const int slot = numberOption(options, QStringLiteral("slot"));
    const int runMs = numberOption(options, QStringLiteral("run-ms"));
    const auto seed = static_cast<std::uint32_t>(numberOption(options, QStringLiteral("seed")));

    QTemporaryDir scratch;
    QString journalPath = options.value(QStringLiteral("journal"));
    if (journalPath.isEmpty()) journalPath = scratch.filePath(QStringLiteral("journal.txt"));
    QFile::remove(journalPath);

    vbrick::VirtualBrick brick(
        vbrick::loadBuiltInScene(sceneNamed(options.value(QStringLiteral("scene")))), seed);
    vbrick::BrickDispatch dispatch(brick.simulation());
    vbrick::Journal journal(journalPath);
    vbrick::keepJournal(journal, brick, dispatch);

    int status = 0;
    try {
        download(dispatch, static_cast<std::int16_t>(slot), body);
        brick.simulation().advance(runMs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kiwa-brick-run: the brick refused a call: %s\n", error.what());
        status = 1;
    }
    QTextStream out(stdout);
    out << readFile(journalPath);
    const auto& pose = brick.simulation().world().pose();
    out << QStringLiteral("final pose %1 %2 %3\n")
               .arg(pose.x, 0, 'f', 1)
               .arg(pose.y, 0, 'f', 1)
               .arg(pose.heading, 0, 'f', 1);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Downloads a program (one brick call per line, e.g. MotorsOn \"02\" or PauseFor 2, 50) "
        "into a virtual brick as Kiwa does, starts it and runs it in a built-in scene."));
    options.addHelpOption();
    options.addOptions({
        {QStringLiteral("scene"), QStringLiteral("arena, sheet, track, line or bars."),
         QStringLiteral("name"), QStringLiteral("arena")},
        {QStringLiteral("load"), QStringLiteral("The program's body."), QStringLiteral("file")},
        {QStringLiteral("slot"), QStringLiteral("Program slot 0 to 4."), QStringLiteral("n"),
         QStringLiteral("0")},
        {QStringLiteral("run-ms"), QStringLiteral("Brick time to run after START."),
         QStringLiteral("ms"), QStringLiteral("10000")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the brick's random values and noise."),
         QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("journal"), QStringLiteral("Also keep the journal in this file."),
         QStringLiteral("file")},
    });
    options.process(application);
    try {
        if (!options.isSet(QStringLiteral("load"))) fail(QStringLiteral("--load is required"));
        return run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kiwa-brick-run: %s\n", error.what());
        return 2;
    }
}
