/*
 * Tests how a stored task is matched to a ready-made program, and what follows from the match:
 * which built-in scene to switch to and which hint to show. The calls of a program come from
 * programCalls() and pass through stored(), which plays them into a simulated brick and returns
 * the resulting Task. The recognition, switching and hint functions are then given that Task, so
 * the tests also cover the way from call to stored step. Altered programs and scenes mark where
 * recognition, switching and hints must stop.
 */
#include <QTest>
#include <memory>

#include "ProgramFiles.h"
#include "component/BrickDispatch.h"
#include "world/BuiltInScenes.h"
#include "world/ProgramScenes.h"

using namespace vbrick;

Q_DECLARE_METATYPE(vbrick::BuiltInScene)

namespace {

using Calls = std::vector<spirit::ScriptedCall>;

// Records the calls into a slot's task as Kiwa does, through the component's dispatch, and
// answers what the brick stored.
Task stored(const Calls& calls, int slot, int task) {
    // This simulation serves only to record the task. Its arena has no bearing on the scene a test
    // later passes to sceneToSwitchTo() or sceneHint().
    Simulation simulation(loadBuiltInScene(BuiltInScene::Arena), 1);
    BrickDispatch brick(simulation);
    const auto call = [&](spirit::Op op, std::vector<Variant> args) {
        brick.invoke(static_cast<DispId>(op), DispParams::fromPositional(args));
    };
    // The order matters: the slot is chosen first, TaskBegin then opens the task in it, the
    // program's calls are recorded, and TaskEnd closes it before it is read back.
    call(spirit::Op::ProgramSlot, {Variant(std::int16_t(slot))});
    call(spirit::Op::TaskBegin, {Variant(std::int16_t(task))});
    for (const spirit::ScriptedCall& c : calls) {
        brick.invoke(c.member, DispParams::fromPositional(c.args));
    }
    call(spirit::Op::TaskEnd, {});
    // The task is returned by value, because the simulation that holds it ends with this function.
    return simulation.engine().storedTask(slot, task);
}

// The square with its turn 10 ms shorter: a pupil's own program, not Kiwa's.
Calls shorterTurnSquare() {
    Calls calls = programCalls(QStringLiteral("square"));
    for (spirit::ScriptedCall& call : calls) {
        // The name is tested first, so at(1) is reached only for PauseFor calls and not for calls
        // that may have fewer arguments. The number is compared and replaced as a 16-bit Variant,
        // which keeps the argument's type and changes nothing but its value.
        if (call.name == u"PauseFor" && call.args.at(1) == Variant(std::int16_t(110))) {
            call.args[1] = Variant(std::int16_t(100));
        }
    }
    return calls;
}

}  // namespace

class tst_ProgramScenes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void knowsEachReadyMadeProgram_data();
    void knowsEachReadyMadeProgram();
    void knowsNoOtherProgram_data();
    void knowsNoOtherProgram();
    void switchesOnlyFromAnUnchangedBuiltInScene_data();
    void switchesOnlyFromAnUnchangedBuiltInScene();
    void hintsWhereTheSceneIsNotMadeForTheProgram_data();
    void hintsWhereTheSceneIsNotMadeForTheProgram();
};

void tst_ProgramScenes::knowsEachReadyMadeProgram_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("label");
    QTest::addColumn<BuiltInScene>("scene");
    using enum BuiltInScene;
    QTest::newRow("twice_forward") << "twice_forward" << 0 << "2 x VOR" << Arena;
    // Some rows use a slot other than the program's usual one, since recognition must rest on the
    // steps alone and not on where they are stored.
    QTest::newRow("square in another slot") << "square" << 3 << "QUADRAT" << Arena;
    QTest::newRow("obstacle") << "obstacle" << 2 << "BIS HINDERNIS FAHREN (5 x)" << Arena;
    QTest::newRow("sheet") << "sheet" << 3 << "AUF BLATT FAHREN" << WhiteSheet;
    QTest::newRow("track_right") << "track_right" << 4 << "AUF SPUR FAHREN (rechts herum)"
                                 << DarkTrack;
    QTest::newRow("track_either_way in slot 0")
        << "track_either_way" << 0 << "AUF SPUR FAHREN (egal wie rum)" << DarkTrack;
    QTest::newRow("two_sensor_track")
        << "two_sensor_track" << 4 << "AUF SPUR FAHREN (2 Lichtsensoren)" << TwoSensorLine;
    QTest::newRow("green_bar") << "green_bar" << 4 << "Stopp beim 4. grünen Balken" << GreenBars;
}

void tst_ProgramScenes::knowsEachReadyMadeProgram() {
    QFETCH(QString, file);
    QFETCH(int, slot);
    QFETCH(QString, label);
    QFETCH(BuiltInScene, scene);
    const ReadyMadeProgram* program = recogniseProgram(stored(programCalls(file), slot, 0));
    // A null pointer means the task was not recognised; the check has to come before the fields
    // are read.
    QVERIFY(program);
    QCOMPARE(program->file, file);
    QCOMPARE(program->label, label);
    QCOMPARE(program->scene, scene);
    // The reverse lookup must agree: the scene found for a program has to list that program's
    // label among those made for it.
    QVERIFY(programsMadeFor(scene).contains(label));
}

// The variants differ from a known program by one argument, by one missing call, or by having no
// steps, so a match on a similar or partial task would show up here.
void tst_ProgramScenes::knowsNoOtherProgram_data() {
    QTest::addColumn<int>("variant");
    QTest::newRow("the square with a shorter turn") << 0;
    QTest::newRow("the square without its last call") << 1;
    QTest::newRow("an empty task") << 2;
}

void tst_ProgramScenes::knowsNoOtherProgram() {
    QFETCH(int, variant);
    Calls calls;
    if (variant == 0) calls = shorterTurnSquare();
    if (variant == 1) {
        calls = programCalls(QStringLiteral("square"));
        // Only the program's own last call is dropped; stored() still sends TaskEnd, so the task
        // is properly closed and merely one step short.
        calls.pop_back();
    }
    // For the empty variant calls has no entries, so TaskEnd follows TaskBegin directly and a task
    // without steps is looked up.
    QVERIFY(!recogniseProgram(stored(calls, 1, 2)));
}

void tst_ProgramScenes::switchesOnlyFromAnUnchangedBuiltInScene_data() {
    QTest::addColumn<BuiltInScene>("current");
    QTest::addColumn<QString>("change");  // what the user did to the current scene
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("switches");
    using enum BuiltInScene;
    QTest::newRow("track program in the arena") << Arena << ""
                                                << "track_right" << true;
    QTest::newRow("sheet program on the bars") << GreenBars << ""
                                               << "sheet" << true;
    // The program is recognised here, but its scene is already the current one, so there is
    // nothing to switch to.
    QTest::newRow("track program on the track") << DarkTrack << ""
                                                << "track_right" << false;
    QTest::newRow("arena changed by an obstacle") << Arena << "obstacle"
                                                  << "track_right" << false;
    QTest::newRow("arena with a start of its own") << Arena << "start"
                                                   << "track_right" << false;
    QTest::newRow("the user's own floor") << Arena << "floor"
                                          << "track_right" << false;
    // The square itself is made for the arena and would cause a switch from the white sheet; with
    // its turn altered it must not.
    QTest::newRow("a near miss of the square") << WhiteSheet << ""
                                               << "near miss" << false;
}

void tst_ProgramScenes::switchesOnlyFromAnUnchangedBuiltInScene() {
    QFETCH(BuiltInScene, current);
    QFETCH(QString, change);
    QFETCH(QString, program);
    QFETCH(bool, switches);
    Scene scene = loadBuiltInScene(current);
    if (change == "obstacle") scene.obstacles.push_back(Obstacle::circle({20, 20}, 5));
    if (change == "start") scene.start.heading += 90.0;
    // One pixel is enough to make the floor the user's own, so the comparison has to cover the
    // image and not just its size or the scene's name.
    if (change == "floor") scene.floor.setPixel(0, 0, qRgb(1, 2, 3));
    const Calls calls = program == "near miss" ? shorterTurnSquare() : programCalls(program);
    const std::optional<BuiltInScene> chosen = sceneToSwitchTo(scene, stored(calls, 0, 0));
    QCOMPARE(chosen.has_value(), switches);
    // The optional may be read only when a value is expected; the line before has then already
    // ensured that there is one.
    if (switches) QCOMPARE(*chosen, recogniseProgram(stored(calls, 0, 0))->scene);
}

void tst_ProgramScenes::hintsWhereTheSceneIsNotMadeForTheProgram_data() {
    QTest::addColumn<BuiltInScene>("current");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("hint");
    using enum BuiltInScene;
    QTest::newRow("sheet program in the arena as it came")
        << Arena << ""
        << "sheet"
        << "„AUF BLATT FAHREN“ ist für die Szene „Weißes Blatt“ gemacht.";
    // The same scene and program give no switch in the test above: a changed scene is left to the
    // user, who gets the hint instead.
    QTest::newRow("track program in an arena changed by an obstacle")
        << Arena << "obstacle"
        << "track_right"
        << "„AUF SPUR FAHREN (rechts herum)“ ist für die Szene „Dunkle Rundstrecke“ gemacht.";
    QTest::newRow("square on the user's own floor")
        << Arena << "own"
        << "square"
        << "„QUADRAT“ ist für die Szene „Arena mit Hindernissen“ gemacht.";
    // An added obstacle or a turned start leaves the scene fitting its program, so these rows
    // expect no hint, though the same changes prevent a switch.
    QTest::newRow("obstacle program in the arena with an obstacle added") << Arena << "obstacle"
                                                                          << "obstacle"
                                                                          << "";
    QTest::newRow("track program on the track with a start of its own") << DarkTrack << "start"
                                                                        << "track_either_way"
                                                                        << "";
    QTest::newRow("a near miss of the square on the bars") << GreenBars << ""
                                                           << "near miss"
                                                           << "";
}

// The hint the window and the runner show: a changed scene of the program's own kind fits it, any
// other scene does not.
void tst_ProgramScenes::hintsWhereTheSceneIsNotMadeForTheProgram() {
    QFETCH(BuiltInScene, current);
    QFETCH(QString, change);
    QFETCH(QString, program);
    QFETCH(QString, hint);
    Scene scene = loadBuiltInScene(current);
    if (change == "obstacle") scene.obstacles.push_back(Obstacle::circle({20, 20}, 5));
    if (change == "start") scene.start.heading += 90.0;
    // Only the name changes here while the picture stays the arena's, and that alone makes the
    // scene stop fitting.
    if (change == "own") scene.name = QStringLiteral("Mein Boden");
    const Calls calls = program == "near miss" ? shorterTurnSquare() : programCalls(program);
    const Task steps = stored(calls, 0, 0);
    const std::optional<SceneHint> told = sceneHint(scene, steps);
    // The row's text also says whether a hint is due, so an unexpected hint and a missing one both
    // fail here, before the optional is read.
    QCOMPARE(told.has_value(), !hint.isEmpty());
    if (!told) return;
    QCOMPARE(told->text, hint);
    QCOMPARE(told->madeFor, *sceneMadeFor(steps));
    // The hint must be consistent with sceneFits(): the current scene fails it, and loading the
    // scene named by the hint satisfies it, so following the hint makes it go away.
    QVERIFY(!sceneFits(scene, told->madeFor));
    QVERIFY(sceneFits(loadBuiltInScene(told->madeFor), told->madeFor));
}

QTEST_GUILESS_MAIN(tst_ProgramScenes)
#include "tst_programscenes.moc"
