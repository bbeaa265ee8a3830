/*
 * Recognises a task as a ready-made program by its steps and derives from that which built-in
 * scene suits it. The compiled-in call text of each program is parsed, turned into step calls and
 * put through a Recorder, and the resulting tasks are kept after first use. Switching scenes and
 * hinting at one both start from this match, then compare the current scene's name with that of
 * the program's scene.
 */
#include "world/ProgramScenes.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "CallScript.h"
#include "engine/Recorder.h"

// Q_INIT_RESOURCE must stand outside any namespace. Registering twice is harmless.
static void initProgramResources() {
    Q_INIT_RESOURCE(vbrick_world_programs);
}

namespace vbrick {

namespace {

bool sameStep(const Step& a, const Step& b) {
    return a.op == b.op && a.motors.motors() == b.motors.motors() && a.args == b.args &&
           a.depth == b.depth;
}

bool sameSteps(const Task& a, const Task& b) {
    // Given both ends, std::equal also compares lengths, so a task that is only the beginning of a
    // program does not match it.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameStep);
}

// Each program's steps, recorded once from the compiled-in calls.
const std::vector<Task>& allReadyMadeSteps() {
    // Filled on the first call. If a program cannot be read, the exception leaves the static
    // uninitialised and the next call tries again.
    static const std::vector<Task> steps = [] {
        std::vector<Task> all;
        // The tasks must stay in table order, as recogniseProgram uses an index into one list for
        // the other.
        for (const ReadyMadeProgram& program : readyMadePrograms()) {
            all.push_back(readyMadeSteps(program));
        }
        return all;
    }();
    return steps;
}

}  // namespace

const std::vector<ReadyMadeProgram>& readyMadePrograms() {
    using enum BuiltInScene;
    static const std::vector<ReadyMadeProgram> programs{
        {QStringLiteral("twice_forward"), QStringLiteral("2 x VOR"), Arena},
        {QStringLiteral("square"), QStringLiteral("QUADRAT"), Arena},
        {QStringLiteral("obstacle"), QStringLiteral("BIS HINDERNIS FAHREN (5 x)"), Arena},
        {QStringLiteral("sheet"), QStringLiteral("AUF BLATT FAHREN"), WhiteSheet},
        {QStringLiteral("track_right"), QStringLiteral("AUF SPUR FAHREN (rechts herum)"),
         DarkTrack},
        {QStringLiteral("track_either_way"), QStringLiteral("AUF SPUR FAHREN (egal wie rum)"),
         DarkTrack},
        {QStringLiteral("two_sensor_track"), QStringLiteral("AUF SPUR FAHREN (2 Lichtsensoren)"),
         TwoSensorLine},
        {QStringLiteral("green_bar"), QStringLiteral("Stopp beim 4. grünen Balken"), GreenBars},
    };
    return programs;
}

StepCall stepCall(const spirit::ScriptedCall& call) {
    // The member number is taken as the Op value unchanged, so both numberings must agree.
    StepCall step{static_cast<Op>(call.member), {}, {}};
    for (const Variant& arg : call.args) {
        // A string is the motor list wherever it stands among the arguments, and a later one would
        // replace it; everything else is stored as a 16-bit number.
        if (arg.type() == VarType::Bstr) {
            step.motors = arg.toString().toStdString();
        } else {
            step.args.push_back(arg.toInt16());
        }
    }
    return step;
}

Task readyMadeSteps(const ReadyMadeProgram& program) {
    // Must run before the file is opened: resources linked in from a static library are not
    // registered by themselves.
    initProgramResources();
    const QString path = QStringLiteral(":/vbrick/programs/%1.calls").arg(program.file);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the compiled-in program " + path.toStdString() + " is missing");
    }
    Recorder recorder;
    recorder.begin(0);
    for (const spirit::ScriptedCall& call : spirit::parseCalls(QString::fromUtf8(file.readAll()))) {
        StepCall step = stepCall(call);
        recorder.record(step.op, step.motors, std::move(step.args));
    }
    return recorder.end();
}

const ReadyMadeProgram* recogniseProgram(const Task& steps) {
    const std::vector<Task>& known = allReadyMadeSteps();
    for (std::size_t i = 0; i < known.size(); ++i) {
        // A match at index 3 returns the "sheet" row. The pointer leads into the static table, so
        // it stays valid and the caller does not own it.
        if (sameSteps(steps, known[i])) return &readyMadePrograms()[i];
    }
    return nullptr;
}

QStringList programsMadeFor(BuiltInScene scene) {
    QStringList labels;
    for (const ReadyMadeProgram& program : readyMadePrograms()) {
        if (program.scene == scene) labels << program.label;
    }
    return labels;
}

std::optional<BuiltInScene> sceneToSwitchTo(const Scene& current, const Task& stored) {
    const ReadyMadeProgram* program = recogniseProgram(stored);
    if (!program || sceneFits(current, program->scene)) return std::nullopt;
    // A changed scene stops here, while sceneHint leaves this test out and still offers the
    // program's scene.
    if (!unchangedBuiltInScene(current)) return std::nullopt;
    return program->scene;
}

std::optional<BuiltInScene> sceneMadeFor(const Task& steps) {
    const ReadyMadeProgram* program = recogniseProgram(steps);
    if (!program) return std::nullopt;
    return program->scene;
}

bool sceneFits(const Scene& current, BuiltInScene scene) {
    return current.name == builtInSceneName(scene);
}

std::optional<SceneHint> sceneHint(const Scene& current, const Task& steps) {
    const ReadyMadeProgram* program = recogniseProgram(steps);
    if (!program || sceneFits(current, program->scene)) return std::nullopt;
    // One arg call fills both places in a single pass, so a percent sign in a label cannot be
    // taken for a place marker.
    return SceneHint{QStringLiteral("„%1“ ist für die Szene „%2“ gemacht.")
                         .arg(program->label, builtInSceneName(program->scene)),
                     program->scene};
}

}  // namespace vbrick
