/*
 * Drives a shown brick window with synthetic mouse, wheel and key events and checks what follows
 * in the simulation, the widgets' texts and the emitted signals. The fixture gives each data row a
 * new simulation on the arena and a new window on it, so a row may change scene, pose or speed
 * without touching the next. Simulated time moves by advance(), called from the test; one test
 * connects a BrickClock instead. After a direct change to the engine or the world, the window must
 * be told by refresh() or checkForChanges() before its texts are read, unless its own frames are
 * the thing tested.
 */
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLCDNumber>
#include <QLabel>
#include <QLineF>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <memory>

#include "BrickWindowFixture.h"
#include "RecordProgram.h"
#include "component/BrickClock.h"
#include "sim/Simulation.h"
#include "ui/BrickControls.h"
#include "ui/BrickWindow.h"
#include "ui/ProgramListing.h"
#include "ui/SceneDialogs.h"
#include "ui/SceneEditor.h"
#include "ui/SceneView.h"
#include "ui/SensorChart.h"
#include "ui/Warning.h"
#include "world/BuiltInScenes.h"
#include "world/ProgramScenes.h"
#include "world/SceneFile.h"
#include "world/Vehicle.h"

using namespace vbrick;

// The rows below carry scenes as QVariant values, which need the enum known as a metatype. The
// macro has to stand outside every namespace, so it comes before the anonymous one.
Q_DECLARE_METATYPE(vbrick::BuiltInScene)

namespace {

// What must stay when a scene is refused.
struct SceneFacts {
    QString name;
    // Of the floor only the size is kept: two pictures of equal size count as the same floor here.
    QSize floorPixels;
    double pixelsPerCm;
    Pose start;
    std::vector<Obstacle> obstacles;

    // Copies what it needs, so the facts outlast a change to the scene or its replacement in the
    // world.
    explicit SceneFacts(const Scene& scene)
        : name(scene.name),
          floorPixels(scene.floor.size()),
          pixelsPerCm(scene.pixelsPerCm),
          start(scene.start),
          obstacles(scene.obstacles) {}
    // Member by member, with the scale compared exactly and the obstacles in their order. A scene
    // that was saved and opened again must therefore come back without rounding or reordering.
    bool operator==(const SceneFacts&) const = default;
};

// A QVERIFY that fails in here records the failure and leaves this helper only; the calling test
// goes on with its next statement.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes reach the disk when the QFile goes out of scope and closes, so the caller can open
    // the path at once.
    file.write(bytes);
}

// The file format follows from the path's suffix, as save() is given no other.
void writeImage(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    QVERIFY(image.save(path));
}

// Presses, moves once and releases, all in the widget's own coordinates. The whole way is covered
// in a single move, so the view must work from positions and not from many small steps.
void drag(QWidget* view, QPoint from, QPoint to) {
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // QTest's mouseMove carries no pressed button.
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // Delivered before the call returns, so the view has handled the move when the release comes.
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// Adds an obstacle with the tools under "Bearbeiten", closed again after.
void addObstacle(QWidget& window) {
    // The order counts: the first click opens the tools, the last one closes them, so that later
    // mouse actions on the scene meet it outside of editing.
    for (const char* button : {"editScene", "addObstacle", "editScene"}) {
        QTest::mouseClick(window.findChild<QAbstractButton*>(QLatin1String(button)),
                          Qt::LeftButton);
    }
}

// One notch is 120 units of angle, as Qt counts an ordinary wheel, so -3 notches give -360.
// Positive notches turn the wheel away from the user. The pixel delta is left empty, so the view
// has to go by the angle.
void turnWheel(QWidget* view, QPoint at, int notches, Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(at, view->mapToGlobal(at), {}, {0, notches * 120}, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}

}  // namespace

// QObject comes first among the bases because moc requires it. QtTest finds the slots by name
// through the meta-object: init() and cleanup() run around each data row, and a slot ending in
// _data fills the table of the slot it is named after.
class tst_BrickWindow : public QObject, private BrickWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void choiceShowsEachBuiltInScene_data();
    void choiceShowsEachBuiltInScene();
    void savedSceneOpensWithItsObstaclesAndStart();
    void refusesWhatCannotBeUsed_data();
    void refusesWhatCannotBeUsed();
    void speedButtonsTellTheFactor_data();
    void speedButtonsTellTheFactor();
    void speedControlsReadInOrder();
    void pauseAndStepByButtonOrKey_data();
    void pauseAndStepByButtonOrKey();
    void stepRunsTheBrickToTheNextStep();
    void controlsActOnTheBrick_data();
    void controlsActOnTheBrick();
    void stateTellsWhatThePupilCannotSee();
    void vehicleFollowsTheMouse();
    void wheelZoomsAndDraggingTheFloorMovesTheView();
    void followedVehicleStaysInSight();
    void draggedStartIsSavedAndResetReturnsThere();
    void floorIsGivenByItsWidth_data();
    void floorIsGivenByItsWidth();
    void storedProgramBringsItsScene_data();
    void storedProgramBringsItsScene();
    void keysItDoesNotUseGoToTheHost_data();
    void keysItDoesNotUseGoToTheHost();
    void obstaclesGoByRightClickOrDelete_data();
    void obstaclesGoByRightClickOrDelete();
    void draggedObstacleStaysOnTheFloor_data();
    void draggedObstacleStaysOnTheFloor();
    void displayFollowsTheSelection_data();
    void displayFollowsTheSelection();
    void arrangementFollowsTheSize_data();
    void arrangementFollowsTheSize();
    void restingWindowTakesUpAChange();
    void framesRestWhileOnlyTheClockTurns_data();
    void framesRestWhileOnlyTheClockTurns();
    void wayIsDrawnOnceTheBodyLeavesIt();
};

// When the folder or the window cannot be had, the failure here keeps QtTest from running the test
// itself for that row.
void tst_BrickWindow::init() {
    QVERIFY(open());
}

// Runs after a failed row too. The warnings' redirection holds a pointer to this fixture, and the
// window refers to the simulation, so destroy() lifts the first and lets the window go before the
// simulation.
void tst_BrickWindow::cleanup() {
    destroy();
}

// The number of labels in a row is checked as well as their text, so a label left out of the row
// fails the test as much as a wrong one.
void tst_BrickWindow::choiceShowsEachBuiltInScene_data() {
    QTest::addColumn<BuiltInScene>("scene");
    QTest::addColumn<QStringList>("programs");  // as Kiwa's window labels them
    using enum BuiltInScene;
    QTest::newRow("arena") << Arena
                           << QStringList{"2 x VOR", "QUADRAT", "BIS HINDERNIS FAHREN (5 x)"};
    QTest::newRow("sheet") << WhiteSheet << QStringList{"AUF BLATT FAHREN"};
    QTest::newRow("track") << DarkTrack
                           << QStringList{"AUF SPUR FAHREN (rechts herum)",
                                          "AUF SPUR FAHREN (egal wie rum)"};
    QTest::newRow("line") << TwoSensorLine << QStringList{"AUF SPUR FAHREN (2 Lichtsensoren)"};
    QTest::newRow("bars") << GreenBars << QStringList{"Stopp beim 4. grünen Balken"};
}

// Each built-in scene has its own entry under the name its file gives it, and no other.
void tst_BrickWindow::choiceShowsEachBuiltInScene() {
    QFETCH(BuiltInScene, scene);
    auto* choice = child<QComboBox>(QStringLiteral("sceneChoice"));
    // Taken before the choice, to show afterwards that choosing a built-in scene adds no entry to
    // the list.
    const int entries = choice->count();
    QVERIFY(window_->chooseBuiltInScene(scene));
    QCOMPARE(choice->currentText(), loadBuiltInScene(scene).name);
    // The entries must stand in the order of kBuiltInScenes: the scene's position in the array is
    // the expected index.
    QCOMPARE(choice->currentIndex(),
             static_cast<int>(std::find(kBuiltInScenes.begin(), kBuiltInScenes.end(), scene) -
                              kBuiltInScenes.begin()));
    QCOMPARE(choice->count(), entries);
    // Its tool tip names the programs it is made for, and only those.
    QFETCH(QStringList, programs);
    const QString tip = choice->itemData(choice->currentIndex(), Qt::ToolTipRole).toString();
    // Each program in the tip stands in German quotation marks, so counting the opening ones
    // counts the programs. The arena's tip needs three; with the search for each label below, no
    // other program can be among them.
    QCOMPARE(tip.count(u'„'), programs.size());
    for (const QString& program : programs) QVERIFY2(tip.contains(program), qPrintable(tip));
}

void tst_BrickWindow::savedSceneOpensWithItsObstaclesAndStart() {
    addObstacle(*window_);
    // A reference to the world's own scene, which the next choice replaces; the facts are copied
    // from it before that.
    const Scene& arena = simulation_->world().scene();
    // One obstacle more than the built-in file has: the clicks reached their buttons, and the
    // scene to be saved differs from the one that could simply be loaded again.
    QCOMPARE(arena.obstacles.size(), loadBuiltInScene(BuiltInScene::Arena).obstacles.size() + 1);
    const SceneFacts saved(arena);
    const QString path = folder_->filePath(QStringLiteral("meine arena.json"));
    QVERIFY(window_->saveScene(path));

    QVERIFY(window_->chooseBuiltInScene(BuiltInScene::WhiteSheet));
    // Were the two scenes alike, the comparison after opening would hold even if openScene()
    // changed nothing.
    QVERIFY(!(SceneFacts(simulation_->world().scene()) == saved));
    QVERIFY(window_->openScene(path));

    QVERIFY(SceneFacts(simulation_->world().scene()) == saved);
    // Opening a scene also puts the vehicle on that scene's start.
    QCOMPARE(simulation_->world().pose(), saved.start);
    // Under its file's name, not the built-in arena's, whose name it still carries.
    QCOMPARE(child<QComboBox>(QStringLiteral("sceneChoice"))->currentText(),
             QStringLiteral("meine arena.json"));
    QVERIFY(warnings_.isEmpty());
}

// The scale matters to the floor rows alone; the 0.0 of the other rows is never read by their
// action.
void tst_BrickWindow::refusesWhatCannotBeUsed_data() {
    QTest::addColumn<QString>("action");  // open, floor or save
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("pixelsPerCm");
    QTest::newRow("a scene file that is not there") << "open"
                                                    << "fehlt.json" << 0.0;
    QTest::newRow("a scene file that is no JSON") << "open"
                                                  << "kaputt.json" << 0.0;
    QTest::newRow("a floor that is not there") << "floor"
                                               << "fehlt.png" << 4.0;
    QTest::newRow("a floor that is no image") << "floor"
                                              << "text.png" << 4.0;
    // This picture is 9000 pixels wide and 20 high. It is a valid image, so the refusal must come
    // from its size and not from reading it.
    QTest::newRow("a floor of absurd size") << "floor"
                                            << "riesig.png" << 4.0;
    // At 1000 pixels per centimetre the 400 x 300 picture would be a floor of 0.4 x 0.3 cm.
    QTest::newRow("a floor at an absurd scale") << "floor"
                                                << "boden.png" << 1000.0;
    // With no pixels to a centimetre the floor would have no finite width.
    QTest::newRow("a floor at scale zero") << "floor"
                                           << "boden.png" << 0.0;
    QTest::newRow("saving into a folder that is not there") << "save"
                                                            << "fehlt/x.json" << 0.0;
}

void tst_BrickWindow::refusesWhatCannotBeUsed() {
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(double, pixelsPerCm);
    // Breaks off after the first key, so the file exists and can be read but does not parse.
    writeFile(folder_->filePath(QStringLiteral("kaputt.json")), "{\"floor\": ");
    // Plain text under an image's suffix: the name alone must not get it accepted.
    writeFile(folder_->filePath(QStringLiteral("text.png")), "kein Bild");
    writeImage(folder_->filePath(QStringLiteral("riesig.png")), QSize(9000, 20));
    writeImage(folder_->filePath(QStringLiteral("boden.png")), QSize(400, 300));
    // Makes the scene differ from the built-in arena. A refusal that fell back to a newly loaded
    // arena would lose this obstacle and be noticed below.
    addObstacle(*window_);
    const SceneFacts before(simulation_->world().scene());
    const QString shownBefore = child<QComboBox>(QStringLiteral("sceneChoice"))->currentText();
    const QString path = folder_->filePath(file);

    // Starts as true so that a row whose action matches none of the three fails below instead of
    // passing as a refusal.
    bool done = true;
    if (action == "open") done = window_->openScene(path);
    if (action == "floor") done = window_->loadFloor(path, pixelsPerCm);
    if (action == "save") done = window_->saveScene(path);

    QVERIFY(!done);
    // Exactly one: a refusal is neither silent nor told twice.
    QCOMPARE(warnings_.size(), 1);
    // The length asks for a sentence the pupil can read rather than a bare word.
    QVERIFY2(warnings_.front().size() > 20, qPrintable(warnings_.front()));
    QVERIFY(SceneFacts(simulation_->world().scene()) == before);
    QCOMPARE(child<QComboBox>(QStringLiteral("sceneChoice"))->currentText(), shownBefore);
}

// Speeds are counted in quarters of real time, which keeps them whole numbers: 1/4x is 1, 1x is 4
// and 10x is 40.
void tst_BrickWindow::speedButtonsTellTheFactor_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("quarters");
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("Pause gives 0") << "speed0" << 0 << QList<int>{0};
    QTest::newRow("1/4x gives a quarter") << "speed1/4" << 1 << QList<int>{1};
    QTest::newRow("1/2x gives two quarters") << "speed1/2" << 2 << QList<int>{2};
    QTest::newRow("2x gives 8 quarters") << "speed2" << 8 << QList<int>{8};
    QTest::newRow("5x gives 20 quarters") << "speed5" << 20 << QList<int>{20};
    QTest::newRow("10x gives 40 quarters") << "speed10" << 40 << QList<int>{40};
    QTest::newRow("1x, already chosen, gives nothing") << "speed1" << 4 << QList<int>{};
}

void tst_BrickWindow::speedButtonsTellTheFactor() {
    QFETCH(QString, button);
    QFETCH(int, quarters);
    QFETCH(QList<int>, emitted);
    // The row for 1x relies on this start: its button is already the chosen one, so a click on it
    // must emit nothing.
    QCOMPARE(window_->speed(), BrickClock::kRealTime);
    // A spy records from its creation on, so the list holds just what the click causes.
    QSignalSpy spy(window_.get(), &BrickWindow::speedChanged);
    QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton);
    QList<int> factors;
    for (const QList<QVariant>& arguments : spy) factors << arguments.at(0).toInt();
    QCOMPARE(factors, emitted);
    QCOMPARE(window_->speed(), quarters);
}

// The speeds from slow to fast, then the pause and the step, as the tab key passes them.
void tst_BrickWindow::speedControlsReadInOrder() {
    QStringList captions;
    // findChildren() goes through the buttons in the order they joined their parent, so this reads
    // the order in the object tree, not the positions on the screen.
    for (const QToolButton* button :
         window_->findChild<BrickControls*>()->findChildren<QToolButton*>()) {
        captions << button->text();
    }
    QCOMPARE(captions, QStringList({"¼x", "½x", "1x", "2x", "5x", "10x", "Pause", "Schritt"}));
}

// Before the actions the buttons chosen are clicked. An action is a click on "Schritt" or a key
// pressed at the window; the brick window keeps the keys it uses from Kiwa.
void tst_BrickWindow::pauseAndStepByButtonOrKey_data() {
    // The chosen entries are object names of speed buttons; an action is "Schritt" or the name of
    // a key. The emitted factors and the steps count from the first action on, not from the chosen
    // buttons.
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("quarters");
    QTest::newRow("Schritt pauses a running brick")
        << QStringList{"speed2"} << QStringList{"Schritt"} << QList<int>{0} << 1 << 0;
    QTest::newRow("S does the same")
        << QStringList{"speed2"} << QStringList{"S"} << QList<int>{0} << 1 << 0;
    // Three steps but a single 0: the first one pauses the brick, the others find it paused
    // already.
    QTest::newRow("one step per press, the pause told once")
        << QStringList{} << QStringList{"S", "Schritt", "S"} << QList<int>{0} << 3 << 0;
    QTest::newRow("P pauses") << QStringList{"speed1/2"} << QStringList{"P"} << QList<int>{0} << 0
                              << 0;
    // The brick is at 5x and then paused before the action, so P has to bring back 20 quarters and
    // not real time.
    QTest::newRow("P again goes on at the speed before")
        << QStringList{"speed5", "speed0"} << QStringList{"P"} << QList<int>{20} << 0 << 20;
    // The first S pauses and emits 0, the second only steps, and P returns to the quarter speed
    // and emits 1: two signals and two steps from three keys.
    QTest::newRow("P after steps goes on too")
        << QStringList{"speed1/4"} << QStringList{"S", "S", "P"} << QList<int>{0, 1} << 2 << 1;
}

void tst_BrickWindow::pauseAndStepByButtonOrKey() {
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, emitted);
    QFETCH(int, steps);
    QFETCH(int, quarters);
    // Keys sent to the window are passed to its focused widget, which it has for certain only
    // while it is active.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QStringList passedOn;
    // Collects the presses the window leaves unused. S and P are keys of its own, so at the end
    // the list must be empty.
    window_->passUnusedKeysTo([&passedOn](QKeyEvent& event) {
        if (event.type() == QEvent::KeyPress) passedOn << QKeySequence(event.key()).toString();
    });
    for (const QString& button : chosen) {
        QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton);
    }
    // Both spies are made after the chosen buttons were clicked, so those clicks are not counted.
    QSignalSpy speeds(window_.get(), &BrickWindow::speedChanged);
    QSignalSpy stepped(window_->findChild<BrickControls*>(), &BrickControls::stepRequested);

    for (const QString& action : actions) {
        if (action == QStringLiteral("Schritt")) {
            QTest::mouseClick(child<QToolButton>(QStringLiteral("step")), Qt::LeftButton);
        } else {
            // Sent to the native window rather than to a widget, so the key takes the way a real
            // one does. The key sequence turns a name such as "S" into its key code.
            QTest::keyClick(window_->windowHandle(), Qt::Key(QKeySequence(action)[0].key()));
        }
    }

    QList<int> told;
    for (const QList<QVariant>& arguments : speeds) told << arguments.at(0).toInt();
    QCOMPARE(told, emitted);
    QCOMPARE(stepped.size(), steps);
    QCOMPARE(window_->speed(), quarters);
    QCOMPARE(passedOn, QStringList{});
}

// Each press of "Schritt" runs the brick exactly to the start of the program's next step and
// shows that step in the listing.
void tst_BrickWindow::stepRunsTheBrickToTheNextStep() {
    // The helper records into task 0 of the slot unless told otherwise, and it is task 0 that is
    // started next. Nothing runs until a press of "Schritt", as no clock drives this simulation.
    recordCalls(simulation_->engine(), 4, programText(QStringLiteral("square")));
    QVERIFY(simulation_->engine().taskRun(0));
    auto* listing = window_->findChild<ProgramListing*>();
    QVERIFY(listing);
    for (int press = 0; press < 4; ++press) {
        QTest::mouseClick(child<QToolButton>(QStringLiteral("step")), Qt::LeftButton);
    }
    // The first press reaches row 0 of the listing and the fourth row 3, each after 1 ms of brick
    // time. A press that ran past the start of a step would show as more than 4 ms.
    QCOMPARE(simulation_->nowMs(), std::int64_t{4});
    QCOMPARE(window_->speed(), 0);
    QCOMPARE(listing->highlightedRow(), 3);
}

// Each row also states what its control must leave alone: the switch keeps the 4 bars, and new
// batteries keep the brick on.
void tst_BrickWindow::controlsActOnTheBrick_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<int>("batteryBars");
    QTest::newRow("the switch turns the brick off") << "powerSwitch" << false << 4;
    QTest::newRow("new batteries are full") << "newBatteries" << true << 5;
}

void tst_BrickWindow::controlsActOnTheBrick() {
    QFETCH(QString, control);
    QFETCH(bool, switchedOn);
    QFETCH(int, batteryBars);
    BrickEngine& engine = simulation_->engine();
    // A motor that ran for 20 minutes has used up one bar.
    engine.act(Op::MotorsOn, "1", {});
    // These 1,200,000 ms are simulated in one call, without waiting for them.
    simulation_->advance(20 * 60 * 1000);
    engine.act(Op::MotorsOff, "1", {});
    // The battery must be down to 4 first, or the row for new batteries could not tell a change to
    // 5.
    QCOMPARE(engine.batteryLevel(), 4);
    QTest::mouseClick(child<QAbstractButton>(control), Qt::LeftButton);
    QCOMPARE(engine.switchedOn(), switchedOn);
    QCOMPARE(engine.brick().batteryBars(), batteryBars);
    // The engine is checked before this call, the label after it: the click acts on the brick at
    // once, while the text follows with a refresh.
    window_->refresh();
    QCOMPARE(child<QLabel>(QStringLiteral("powerState"))->text(),
             switchedOn ? QStringLiteral("eingeschaltet") : QStringLiteral("ausgeschaltet"));
}

// Paused time, a switched-off brick and a machine without speakers each show in the state.
void tst_BrickWindow::stateTellsWhatThePupilCannotSee() {
    BrickEngine& engine = simulation_->engine();
    // Gives sensor 1 a kind whose reading is shown in per cent, so that there is a reading to
    // disappear when the brick goes off.
    engine.act(Op::SensorKind, {1, 3});
    engine.act(Op::SoundPreset, {1});
    simulation_->advance(5);
    window_->refresh();
    const auto text = [this](const char* name) {
        return child<QLabel>(QString::fromLatin1(name))->text();
    };
    QCOMPARE(text("timeState"), QStringLiteral("läuft"));
    QVERIFY(text("sensorReading1").endsWith(QStringLiteral(" %")));
    // The state must not speak of the loudspeaker yet; otherwise the check after
    // showSpeakerMissing() would prove nothing.
    QVERIFY(!text("soundState").contains(QStringLiteral("Lautsprecher")));

    QTest::mouseClick(child<QToolButton>(QStringLiteral("speed0")), Qt::LeftButton);
    // Read without a refresh in between: the click itself has to bring the text up to date. The
    // same holds for the loudspeaker below.
    QCOMPARE(text("timeState"), QStringLiteral("angehalten"));
    window_->showSpeakerMissing();
    QVERIFY2(text("soundState").endsWith(QStringLiteral("(kein Lautsprecher)")),
             qPrintable(text("soundState")));

    QTest::mouseClick(child<QAbstractButton>(QStringLiteral("powerSwitch")), Qt::LeftButton);
    // The window is paused, but that does not hold back advance(), which the test calls on the
    // simulation directly.
    simulation_->advance(500);
    window_->refresh();
    // A dash instead of a number: a brick that is off has no reading, and the last one must not
    // stay on show.
    QCOMPARE(text("sensorReading1"), QStringLiteral("–"));
    // The chart takes no new samples from a brick that is off.
    QVERIFY(!child<SensorChart>(QStringLiteral("sensorChart"))->refresh());
}

void tst_BrickWindow::vehicleFollowsTheMouse() {
    // A copy of the pose, as the world's own changes with the drag.
    const Pose start = simulation_->world().pose();
    const QPointF target = start.position() + QPointF(40.0, 25.0);
    // The drag begins at the vehicle's centre, so it takes hold of the vehicle and not of the
    // floor.
    drag(view(), widgetPoint(start.position()), widgetPoint(target));
    // Within a pixel of the floor, which is about half a centimetre.
    QVERIFY(std::abs(simulation_->world().pose().x - target.x()) < 1.0);
    QVERIFY(std::abs(simulation_->world().pose().y - target.y()) < 1.0);

    // With Shift the wheel turns the vehicle by 5 degrees a notch, against the sign of the
    // notches: -3 notches add 15 degrees. The sum is normalized because it may pass a full turn.
    turnWheel(view(), widgetPoint(target), -3, Qt::ShiftModifier);
    QCOMPARE(simulation_->world().pose().heading, normalizedDegrees(start.heading + 15.0));
    // The same wheel without Shift would have zoomed.
    QCOMPARE(view()->mapping().zoom(), 1.0);

    QTest::mouseClick(child<QPushButton>(QStringLiteral("resetVehicle")), Qt::LeftButton);
    QCOMPARE(simulation_->world().pose(), simulation_->world().scene().start);
}

void tst_BrickWindow::wheelZoomsAndDraggingTheFloorMovesTheView() {
    const Pose start = simulation_->world().pose();
    // An empty spot of the arena's floor, away from the vehicle and the obstacles.
    const QPointF spot = start.position() + QPointF(0.0, 30.0);
    // Kept as a point of the widget, worked out before zooming: the view must zoom about the
    // mouse, so the same floor point has to lie under it afterwards.
    const QPoint mouse = widgetPoint(spot);
    turnWheel(view(), mouse, 2, Qt::NoModifier);
    QVERIFY(view()->mapping().zoom() > 1.5);
    QVERIFY(QLineF(view()->mapping().toScene(mouse), spot).length() < 0.5);
    // Neither the wheel nor the drag below may move the vehicle; both act on the view alone.
    QCOMPARE(simulation_->world().pose(), start);

    drag(view(), mouse, mouse + QPoint(-60, -40));
    // The floor goes with the mouse: the spot that was under it when pressed is under it again 60
    // pixels to the left and 40 up.
    QVERIFY(QLineF(view()->mapping().toScene(mouse + QPoint(-60, -40)), spot).length() < 0.5);
    QCOMPARE(simulation_->world().pose(), start);

    // A double click brings the whole floor back into view.
    QTest::mouseDClick(view(), Qt::LeftButton, {}, mouse);
    QCOMPARE(view()->mapping().zoom(), 1.0);
}

void tst_BrickWindow::followedVehicleStaysInSight() {
    // Zooms in on the vehicle, so that the opposite part of the floor falls outside the view.
    turnWheel(view(), widgetPoint(simulation_->world().pose().position()), 4, Qt::NoModifier);
    QTest::mouseClick(child<QToolButton>(QStringLiteral("followVehicle")), Qt::LeftButton);
    const QSizeF floor = simulation_->world().scene().sizeCm();
    const QPointF far(floor.width() - 20.0, floor.height() - 20.0);
    // The new place must be out of sight beforehand, or the last check would hold without any
    // following.
    QVERIFY(!view()->mapping().shows(far, 0.0));
    // Moves the vehicle in the world directly, with no event at the view; the next refresh has to
    // find the new pose and shift the view.
    simulation_->world().place(far);
    window_->refresh();
    QVERIFY(view()->mapping().shows(simulation_->world().pose().position(), 40.0));
}

void tst_BrickWindow::draggedStartIsSavedAndResetReturnsThere() {
    const Pose builtInStart = simulation_->world().pose();
    const QPointF target = builtInStart.position() + QPointF(30.0, 40.0);
    // Zoomed in, so that the drag goes through the zoomed view.
    turnWheel(view(), widgetPoint(builtInStart.position()), 3, Qt::NoModifier);
    drag(view(), widgetPoint(builtInStart.position()), widgetPoint(target));
    // Six notches forward at -5 degrees each turn the vehicle by -30.
    turnWheel(view(), widgetPoint(target), 6, Qt::ShiftModifier);
    // Makes the vehicle's present pose the scene's start, which the file then keeps.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("takeStart")), Qt::LeftButton);
    // The pose reached, not the target, is what later poses are compared with exactly: a drag ends
    // on whole pixels and so misses the target by a fraction.
    const Pose chosen = simulation_->world().pose();
    QVERIFY(QLineF(chosen.position(), target).length() < 1.0);
    QCOMPARE(chosen.heading, normalizedDegrees(builtInStart.heading - 30.0));

    const QString path = folder_->filePath(QStringLiteral("start.json"));
    QVERIFY(window_->saveScene(path));
    QVERIFY(window_->chooseBuiltInScene(BuiltInScene::WhiteSheet));
    // Chosen again from the list, where the file stays under its name.
    auto* choice = child<QComboBox>(QStringLiteral("sceneChoice"));
    const int entry = choice->findText(QStringLiteral("start.json"));
    QVERIFY(entry >= 0);
    // The entry before is set by code, then the Down key moves on to the wanted one. The choice is
    // thus made by the user's way, which emits activated(); setCurrentIndex() alone does not.
    choice->setCurrentIndex(entry - 1);
    QTest::keyClick(choice, Qt::Key_Down);
    QCOMPARE(choice->currentText(), QStringLiteral("start.json"));
    QCOMPARE(simulation_->world().pose(), chosen);

    // Takes the vehicle off its start, so that the reset has something to undo. It must then
    // return to the start from the file, not to the one the arena came with.
    drag(view(), widgetPoint(chosen.position()), widgetPoint(builtInStart.position()));
    QVERIFY(!(simulation_->world().pose() == chosen));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("resetVehicle")), Qt::LeftButton);
    QCOMPARE(simulation_->world().pose(), chosen);
    QVERIFY(warnings_.isEmpty());
}

// Widths are in centimetres. The least and the most are the dialog's limits, offered is what it
// shows when it opens, and entered is what the test types in.
void tst_BrickWindow::floorIsGivenByItsWidth_data() {
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    QTest::addColumn<double>("offered");
    QTest::addColumn<double>("entered");
    // An A3 sheet at 40 pixels a centimetre: less than 35.4 cm wide its height would be below
    // the smallest floor's 25 cm.
    QTest::newRow("photo of a sheet") << QSize(1680, 1188) << 35.4 << 600.0 << 42.0 << 42.0;
    // Twenty times as wide as high, so 25 cm of height take 500 cm of width. The 42 cm offered
    // elsewhere lie below that, and the offer rises to the limit.
    QTest::newRow("a wide strip: its height sets the least width")
        << QSize(2000, 100) << 500.0 << 600.0 << 500.0 << 550.0;
    // 100 pixels over 200 cm leave half a pixel to a centimetre, and the width may go no further,
    // well before the 600 cm of the other rows.
    QTest::newRow("few pixels: the largest scale sets the most width")
        << QSize(100, 100) << 25.0 << 200.0 << 42.0 << 200.0;
}

void tst_BrickWindow::floorIsGivenByItsWidth() {
    QFETCH(QSize, pixels);
    QFETCH(double, least);
    QFETCH(double, most);
    QFETCH(double, offered);
    QFETCH(double, entered);
    const QString path = folder_->filePath(QStringLiteral("blatt.png"));
    writeImage(path, pixels);
    // Has to be queued before askFloorWidth(), which returns only once its dialog is closed. The
    // lambda runs in the dialog's own event loop, while the locals it refers to are still alive.
    QTimer::singleShot(0, this, [&] {
        // The function does not hand out its dialog, so it is found as the modal widget of the
        // moment.
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->doubleMinimum(), least);
        QCOMPARE(dialog->doubleMaximum(), most);
        QCOMPARE(dialog->doubleValue(), offered);
        dialog->setDoubleValue(entered);
        dialog->accept();
    });
    const std::optional<double> scale = askFloorWidth(window_.get(), path);
    QVERIFY(scale);
    QVERIFY(window_->loadFloor(path, *scale));
    const QSizeF floor = simulation_->world().scene().sizeCm();
    // The width is turned into a scale and back by division, hence a tiny tolerance instead of
    // equality.
    QVERIFY(std::abs(floor.width() - entered) < 1e-9);
    // The height follows from the picture's proportions: 42 x 1188 / 1680 gives 29.7 cm.
    QVERIFY(std::abs(floor.height() - entered * pixels.height() / pixels.width()) < 1e-9);
    QVERIFY(warnings_.isEmpty());
}

// The first two rows store the same program and differ only in the arena: an unchanged one gives
// way to the program's track, one the pupil has worked on stays.
void tst_BrickWindow::storedProgramBringsItsScene_data() {
    QTest::addColumn<bool>("arenaChanged");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("scene");
    QTest::newRow("the track program in the arena as it came")
        << false << "track_right" << builtInSceneName(BuiltInScene::DarkTrack);
    QTest::newRow("the track program in an arena with an obstacle added")
        << true << "track_right" << builtInSceneName(BuiltInScene::Arena);
    QTest::newRow("a program made for the arena")
        << false << "square" << builtInSceneName(BuiltInScene::Arena);
}

void tst_BrickWindow::storedProgramBringsItsScene() {
    QFETCH(bool, arenaChanged);
    QFETCH(QString, program);
    QFETCH(QString, scene);
    if (arenaChanged) {
        addObstacle(*window_);
    }
    // Counted after the added obstacle, so that the row with the changed arena shows it kept.
    const std::size_t obstacles = simulation_->world().scene().obstacles.size();
    recordCalls(simulation_->engine(), 4, programText(program));
    // Storing the program goes past the window; at this refresh it notices the program and picks
    // the scene.
    window_->refresh();
    QCOMPARE(simulation_->world().scene().name, scene);
    QCOMPARE(child<QComboBox>(QStringLiteral("sceneChoice"))->currentText(), scene);
    // Derived from the scene the row expects. The note must appear just when the window has
    // changed the scene by itself.
    const bool switched = scene != builtInSceneName(BuiltInScene::Arena);
    QCOMPARE(child<QLabel>(QStringLiteral("sceneNote"))->isVisible(), switched);
    if (!switched) QCOMPARE(simulation_->world().scene().obstacles.size(), obstacles);
}

// Press and release are listed separately, since the window can use the one and pass on the other.
void tst_BrickWindow::keysItDoesNotUseGoToTheHost_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("obstacleSelected");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("passedOn");
    const QStringList up{"press Up", "release Up"};
    QTest::newRow("Up on a speed button") << "speed2" << false << int(Qt::Key_Up) << up;
    QTest::newRow("Up on the scene") << "sceneView" << false << int(Qt::Key_Up) << up;
    QTest::newRow("Left on the switch")
        << "powerSwitch" << false << int(Qt::Key_Left) << QStringList{"press Left", "release Left"};
    QTest::newRow("a letter") << "speed2" << false << int(Qt::Key_A)
                              << QStringList{"press A", "release A"};
    QTest::newRow("Space clicks the button")
        << "speed5" << false << int(Qt::Key_Space) << QStringList{};
    // The press moves the focus and is used up by that; the release has no use and goes on to the
    // host.
    QTest::newRow("Tab moves between its controls")
        << "speed2" << false << int(Qt::Key_Tab) << QStringList{"release Tab"};
    // The press removes the obstacle and stays with the window. With nothing selected, as in the
    // next row, it is passed on too.
    QTest::newRow("Delete on a selected obstacle")
        << "sceneView" << true << int(Qt::Key_Delete) << QStringList{"release Del"};
    QTest::newRow("Delete with nothing selected")
        << "sceneView" << false << int(Qt::Key_Delete) << QStringList{"press Del", "release Del"};
}

// The keys arrive as a real key press does, at the window, and go to the focused part first.
void tst_BrickWindow::keysItDoesNotUseGoToTheHost() {
    QFETCH(QString, focused);
    QFETCH(bool, obstacleSelected);
    QFETCH(int, key);
    QFETCH(QStringList, passedOn);
    QStringList seen;
    // Unlike the test of pause and step, this records releases as well.
    window_->passUnusedKeysTo([&seen](QKeyEvent& event) {
        const bool press = event.type() == QEvent::KeyPress;
        seen << QStringLiteral("%1 %2").arg(press ? "press" : "release",
                                            QKeySequence(event.key()).toString());
    });
    const std::size_t obstacles = simulation_->world().scene().obstacles.size();
    if (obstacleSelected) {
        // A click on an obstacle's centre selects it; no tools have to be opened for that.
        QTest::mouseClick(view(), Qt::LeftButton, {},
                          widgetPoint(simulation_->world().scene().obstacles[1].centre));
    }
    auto* part = child<QWidget>(focused);
    part->setFocus();
    // The focus arrives only once the window is active, which can take a few rounds of the event
    // loop.
    QTRY_VERIFY(part->hasFocus());

    QTest::keyClick(window_->windowHandle(), Qt::Key(key));

    QCOMPARE(seen, passedOn);
    QCOMPARE(simulation_->world().scene().obstacles.size(), obstacles - (obstacleSelected ? 1 : 0));
    // The arrows never move the focus between the window's controls.
    if (key != Qt::Key_Tab) QVERIFY(part->hasFocus());
    // Space has to click the focused button: 5x is 20 quarters.
    if (key == Qt::Key_Space) QCOMPARE(window_->speed(), 20);
}

void tst_BrickWindow::obstaclesGoByRightClickOrDelete_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("right click") << false;
    QTest::newRow("Delete after selecting it") << true;
}

void tst_BrickWindow::obstaclesGoByRightClickOrDelete() {
    QFETCH(bool, byKey);
    auto* view = child<QWidget>(QStringLiteral("sceneView"));
    // A copy that is changed by hand into the list the window should end with; the others must
    // keep their order and places.
    std::vector<Obstacle> expected = simulation_->world().scene().obstacles;
    QVERIFY(expected.size() >= 2);
    // Worked out while the obstacle is still in the list, as the next line erases it.
    const QPoint second = widgetPoint(expected[1].centre);
    expected.erase(expected.begin() + 1);
    if (byKey) {
        QTest::mouseClick(view, Qt::LeftButton, {}, second);
        QTest::keyClick(view->window()->windowHandle(), Qt::Key_Delete);
    } else {
        // The right click removes the obstacle at once, without selecting it first.
        QTest::mouseClick(view, Qt::RightButton, {}, second);
    }
    QVERIFY(simulation_->world().scene().obstacles == expected);
}

void tst_BrickWindow::draggedObstacleStaysOnTheFloor_data() {
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<QPointF>("centre");
    // Read from the scene itself, so that the edges in the rows follow the built-in file.
    const QSizeF floor = loadBuiltInScene(BuiltInScene::Arena).sizeCm();
    QTest::newRow("to a free place") << QPointF(100, 60) << QPointF(100, 60);
    // It is the centre that is held on the floor: 30 cm beyond the right edge it stops at the edge
    // itself, and the obstacle's body may reach over.
    QTest::newRow("past the right edge")
        << QPointF(floor.width() + 30, 60) << QPointF(floor.width(), 60);
    // The top edge is at 0, with y growing downwards, so -30 becomes 0.
    QTest::newRow("past the top edge") << QPointF(100, -30) << QPointF(100, 0);
}

void tst_BrickWindow::draggedObstacleStaysOnTheFloor() {
    QFETCH(QPointF, target);
    QFETCH(QPointF, centre);
    // The local name hides the fixture's view() in this function; widgetPoint() still goes through
    // the method.
    auto* view = child<QWidget>(QStringLiteral("sceneView"));
    const QPointF from = simulation_->world().scene().obstacles.at(0).centre;
    QTest::mousePress(view, Qt::LeftButton, {}, widgetPoint(from));
    // Past the view's edge the mouse still drags: the view keeps it while a button is held.
    const QPoint to = widgetPoint(target);
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // Sent straight to the view, so it arrives there even when the position lies outside the
    // widget.
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    const QPointF moved = simulation_->world().scene().obstacles.at(0).centre;
    // The mouse moves in whole pixels, so the centre may be off by a fraction of a centimetre.
    QVERIFY2(QLineF(moved, centre).length() < 1.0,
             qPrintable(QStringLiteral("%1, %2").arg(moved.x()).arg(moved.y())));
}

void tst_BrickWindow::displayFollowsTheSelection_data() {
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("caption");
    QTest::newRow("clock in seconds") << 0 << "Uhr (Sekunden)";
    QTest::newRow("reading of sensor 1") << 2 << "Sensor 1";
    QTest::newRow("selected slot") << 4 << "Programmplatz";
}

void tst_BrickWindow::displayFollowsTheSelection() {
    QFETCH(int, selection);
    QFETCH(QString, caption);
    BrickEngine& engine = simulation_->engine();
    // Slot 3 is chosen so that the row for the selected slot has a known number to show.
    engine.programSlot(3);
    engine.act(Op::SensorKind, {1, 3});
    engine.act(Op::AuxiliarySetting, {2, static_cast<std::int16_t>(selection)});
    // After 4500 ms the clock shows 4, as only full seconds count.
    simulation_->advance(4500);
    window_->refresh();
    QCOMPARE(child<QLabel>(QStringLiteral("displayCaption"))->text(), caption);
    const int shown = child<QLCDNumber>(QStringLiteral("brickDisplay"))->intValue();
    // Holds for each row: the widget shows the engine's value. The checks below tie that value to
    // a number known beforehand, so the two cannot agree on a wrong one.
    QCOMPARE(shown, engine.brick().displayValue());
    // 4.5 s on the clock, slot 3 selected, and the arena's light floor under the sensor.
    if (selection == 0) QCOMPARE(shown, 4);
    if (selection == 2) QVERIFY(shown > Brick::kDarkBelowPercent);
    if (selection == 4) QCOMPARE(shown, 3);
}

void tst_BrickWindow::arrangementFollowsTheSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wide");
    QTest::newRow("wide: state beside the scene") << QSize(1000, 800) << true;
    QTest::newRow("narrow: state in tabs below the scene") << QSize(290, 690) << false;
    // Same width as the first row: the height alone has to bring the tabs.
    QTest::newRow("wide but low: tabs") << QSize(1000, 560) << false;
    // Made larger by the window's least size.
    QTest::newRow("the least size: tabs") << QSize(1, 1) << false;
}

// On its way to each size the window passes through the other arrangement; at the end every
// control and part it shows lies whole inside it.
void tst_BrickWindow::arrangementFollowsTheSize() {
    QFETCH(QSize, size);
    QFETCH(bool, wide);
    // With its frame the window fits into the 300 px beside Kiwa's controls.
    QVERIFY(window_->minimumWidth() <= 290);
    // For the rows with tabs the last step comes from the wide arrangement, so the parts must be
    // moved back. In the wide row it repeats the second step.
    for (const QSize step : {QSize(290, 690), QSize(1000, 800), size}) {
        window_->resize(step);
        // The window cannot become smaller than its least size, so 1 x 1 is expected as exactly
        // that. The window system may apply a new size late, hence the retries.
        QTRY_COMPARE(window_->size(), step.expandedTo(window_->minimumSize()));
    }
    QCOMPARE(window_->isWide(), wide);
    // Layouts are redone through posted events; without this the positions read below could be
    // those of the step before.
    QApplication::sendPostedEvents();
    auto* tabs = child<QTabWidget>(QStringLiteral("stateTabs"));
    QCOMPARE(tabs->isVisible(), !wide);
    if (!wide) QCOMPARE(tabs->count(), 3);
    // The part beside or below the scene is the current tab until the wide case replaces it with
    // the state panel.
    QWidget* shown[] = {child<QWidget>(QStringLiteral("sceneView")), tabs->currentWidget()};
    if (wide) {
        shown[1] = child<QWidget>(QStringLiteral("statePanel"));
        for (const char* part : {"programListing", "sensorChart"}) {
            QVERIFY2(child<QWidget>(QLatin1String(part))->isVisible(), part);
        }
    }
    QVERIFY(shown[1]->isVisible());
    QList<QWidget*> inside{child<QWidget>(QStringLiteral("sceneChoice")), shown[0], shown[1]};
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) inside << button;
    for (QWidget* part : std::as_const(inside)) {
        // Hidden controls have no place to check, and those in a window of their own are not bound
        // to this one's area.
        if (!part->isVisible() || part->window() != window_.get()) continue;
        const QRect area(part->mapTo(window_.get(), QPoint(0, 0)), part->size());
        const QByteArray name = part->objectName().toUtf8();
        QVERIFY2(window_->rect().contains(area), name);
        // Lying inside is not enough: a control squeezed narrower than its least width would cut
        // off its caption.
        QVERIFY2(area.width() >= part->minimumSizeHint().width(), name);
    }
}

// While all stands still the frames stop and the window repaints nothing by itself. A tick that
// finds the brick changed brings it up to date at once; only motion starts the frames again.
void tst_BrickWindow::restingWindowTakesUpAChange() {
    auto* power = child<QLabel>(QStringLiteral("powerState"));
    QCOMPARE(power->text(), QStringLiteral("eingeschaltet"));
    // Well over the 60 still frames after which the window rests.
    QTest::qWait(2500);
    simulation_->engine().setSwitchedOn(false);
    // Does what a tick of the clock would do: the resting window shows the change although no
    // frame has run.
    window_->checkForChanges();
    QCOMPARE(power->text(), QStringLiteral("ausgeschaltet"));
    simulation_->engine().setSwitchedOn(true);
    QTest::qWait(300);
    // The text is out of date on purpose. No tick told of the change, so were the frames running
    // again after the last update, the label would have followed.
    QCOMPARE(power->text(), QStringLiteral("ausgeschaltet"));

    simulation_->engine().act(spirit::Op::MotorsOn, "02", {});
    // Some motion between two looks is needed, as switching alone does not start the frames.
    simulation_->advance(50);
    window_->checkForChanges();
    QCOMPARE(power->text(), QStringLiteral("eingeschaltet"));
    // The frames run: a change no tick reports is shown all the same.
    simulation_->engine().setSwitchedOn(false);
    // No tick is sent here; only a running frame can bring the text, and half a second is ample
    // for one.
    QTRY_COMPARE_WITH_TIMEOUT(power->text(), QStringLiteral("ausgeschaltet"), 500);
}

void tst_BrickWindow::framesRestWhileOnlyTheClockTurns_data() {
    QTest::addColumn<int>("quarters");
    QTest::newRow("1x") << BrickClock::kRealTime;
    QTest::newRow("2x: a new second every half second") << 8;
    QTest::newRow("10x: a new second at every resting tick") << 40;
}

// The brick's display counts the seconds, which turn sooner than the still frames after which
// the window rests: a new second is one picture, not a reason to keep the frames running.
void tst_BrickWindow::framesRestWhileOnlyTheClockTurns() {
    QFETCH(int, quarters);
    BrickClock clock(*simulation_);
    clock.setSpeed(quarters);
    // Ties the ticks to the window. The clock is a local object, so the connection ends with this
    // function, before cleanup() destroys the window and the simulation.
    connect(&clock, &BrickClock::advanced, window_.get(), &BrickWindow::checkForChanges);
    clock.start();
    simulation_->engine().act(spirit::Op::MotorsOn, "02", {});
    // The frames must have been seen running first; otherwise the wait for their rest could end at
    // once and show nothing.
    QTRY_VERIFY(window_->showsFrames());
    simulation_->engine().act(spirit::Op::MotorsOff, "02", {});
    QTRY_VERIFY_WITH_TIMEOUT(!window_->showsFrames(), 5000);
    auto* display = child<QLCDNumber>(QStringLiteral("brickDisplay"));
    // Brick time, not wall time: at 10x the second awaited below passes in a tenth of a second.
    const qint64 restedAtMs = simulation_->nowMs();
    // A resting clock ticks at the brick's next second, up to a second of wall time apart.
    QTRY_VERIFY_WITH_TIMEOUT(simulation_->nowMs() - restedAtMs >= 1000, 3000);
    // The display has turned to a new second by now, and that alone must not have started the
    // frames.
    QVERIFY(!window_->showsFrames());
    // A tick that comes within the texts' pace of the last picture shows its second at the next.
    QTRY_COMPARE(display->intValue(), static_cast<int>(simulation_->nowMs() / 1000));
}

void tst_BrickWindow::wayIsDrawnOnceTheBodyLeavesIt() {
    // A view made now draws all of the way at once: the live view, which draws it as the
    // vehicle moves on, must show the same wherever its body does not hide the way, and all of
    // it once the vehicle stands. Compared with it, the largest difference of a colour channel
    // outside and under the vehicle's body.
    const auto differenceFromFreshView = [this] {
        // The view made for comparison needs an editor of its own; both work on the same world as
        // the live window.
        SceneEditor editor(simulation_->world());
        SceneView fresh(*simulation_, editor);
        // The same size gives both views the same mapping, so their pictures can be compared pixel
        // by pixel.
        fresh.resize(view()->size());
        fresh.sceneReplaced();
        // A second picture of each copies the vehicle from the pictures both keep of it.
        fresh.grab();
        view()->grab();
        const QImage drawnAtOnce = fresh.grab().toImage();
        const QImage live = view()->grab().toImage();
        // The body's circle in widget pixels, the centre from the mapping and the radius from its
        // scale. Distances are measured from the pixels' middles, hence the added 0.5.
        const QPointF centre = view()->mapping().toWidget(simulation_->world().pose().position());
        const double bodyPixels = vehicle::kBodyRadiusCm * view()->mapping().scale();
        // Its outline's ring, where its smoothed edge meets the way, counts neither way.
        constexpr double kRingPixels = 2.0;
        std::array<int, 2> largest{};
        for (int y = 0; y < live.height(); ++y) {
            for (int x = 0; x < live.width(); ++x) {
                const double distance = QLineF(QPointF(x + 0.5, y + 0.5), centre).length();
                // Leaves out a band of 2 pixels to either side of the outline.
                if (std::abs(distance - bodyPixels) <= kRingPixels) continue;
                const QRgb a = live.pixel(x, y);
                const QRgb b = drawnAtOnce.pixel(x, y);
                // Index 0 collects what lies outside the body, index 1 what lies under it; each
                // keeps the largest difference met so far in red, green or blue.
                int& part = largest[distance < bodyPixels ? 1 : 0];
                part = std::max({part, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b))});
            }
        }
        return largest;
    };
    // The way drawn in pieces is darker where they overlap, as its colour is translucent; a
    // stretch missing leaves the floor's colour, far from the way's. The body lets a twelfth of
    // what lies under it through.
    constexpr int kOutside = 64;
    // The smaller limit fits the body's cover: a difference of 64, still allowed outside, comes
    // through as about 5, while 8 would stand for 96 in the way beneath.
    constexpr int kUnder = 8;
    simulation_->engine().act(spirit::Op::MotorsOn, "02", {});
    // Three seconds of frames: the way reaches well beyond the body.
    for (int frame = 0; frame < 3000 / BrickClock::kIntervalMs; ++frame) {
        // Time, refresh and posted events follow each other as in live frames, so the way grows
        // piece by piece instead of being drawn in one go at the end.
        simulation_->advance(BrickClock::kIntervalMs);
        window_->refresh();
        QCoreApplication::sendPostedEvents();
    }
    // With too short a way both views would look alike whatever was drawn.
    QVERIFY(simulation_->world().path().size() > 40);
    const std::array<int, 2> moving = differenceFromFreshView();
    // Only the outside counts while the vehicle moves, as the live view may still lack the piece
    // under the body.
    QVERIFY2(moving[0] <= kOutside, qPrintable(QString::number(moving[0])));
    simulation_->engine().act(spirit::Op::MotorsOff, "02", {});
    simulation_->advance(BrickClock::kIntervalMs);
    window_->refresh();
    // The first refresh may still find the vehicle at a new place; the second finds it where it
    // was, and then the piece of way under it has to be drawn.
    window_->refresh();
    const std::array<int, 2> standing = differenceFromFreshView();
    QVERIFY2(standing[0] <= kOutside, qPrintable(QString::number(standing[0])));
    QVERIFY2(standing[1] <= kUnder, qPrintable(QString::number(standing[1])));
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_BrickWindow)
#include "tst_brickwindow.moc"
