// Editing a scene in the brick window: every edit and its undo and redo, "Zurücksetzen", the
// limits of a scene file, walls drawn with the mouse, and an edited scene saved and opened again.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "BrickWindowFixture.h"
#include "sim/Simulation.h"
#include "ui/BrickWindow.h"
#include "ui/SceneEditor.h"
#include "ui/SceneView.h"
#include "ui/Warning.h"
#include "world/BuiltInScenes.h"
#include "world/SceneFile.h"
#include "world/Vehicle.h"

using namespace vbrick;

namespace {

// What an edit may change, compared with a little room for the mouse's floating point.
struct Layout {
    QString name;
    Pose start;
    std::vector<Wall> walls;
    std::vector<Obstacle> obstacles;

    explicit Layout(const Scene& scene)
        : name(scene.name), start(scene.start), walls(scene.walls), obstacles(scene.obstacles) {}
};

bool near(QPointF a, QPointF b) {
    return QLineF(a, b).length() < 1e-6;
}

bool same(const Layout& a, const Layout& b) {
    const auto sameWall = [](const Wall& x, const Wall& y) {
        return near(x.from, y.from) && near(x.to, y.to);
    };
    const auto sameObstacle = [](const Obstacle& x, const Obstacle& y) {
        return x.shape == y.shape && near(x.centre, y.centre) && x.size == y.size;
    };
    return a.name == b.name && near(a.start.position(), b.start.position()) &&
           qAbs(a.start.heading - b.start.heading) < 1e-6 &&
           std::equal(a.walls.begin(), a.walls.end(), b.walls.begin(), b.walls.end(), sameWall) &&
           std::equal(a.obstacles.begin(), a.obstacles.end(), b.obstacles.begin(),
                      b.obstacles.end(), sameObstacle);
}

void drag(QWidget* view, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(view, button, {}, from);
    // QTest's mouseMove carries no pressed button.
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, button,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, button, {}, to);
}

}  // namespace

class tst_SceneEditor : public QObject, private BrickWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void eachEditUndoesAndRedoes_data();
    void eachEditUndoesAndRedoes();
    void resetBringsBackTheSceneAsLoadedOrSaved_data();
    void resetBringsBackTheSceneAsLoadedOrSaved();
    void limitsAreRefusedWithAReason_data();
    void limitsAreRefusedWithAReason();
    void wallIsDrawnWithTheMouse_data();
    void wallIsDrawnWithTheMouse();
    void editedSceneIsSavedAndOpenedAgain();
    void toolsAreReachedByTabAndArrowsStillDrive();
    void toolsTakeTheirRoomFromTheScene();

private:
    SceneEditor* editor() const { return window_->findChild<SceneEditor*>(); }
    QPoint at(QPointF cm) const { return widgetPoint(cm); }
    const Scene& scene() const { return simulation_->world().scene(); }
    void click(const char* button) {
        QTest::mouseClick(child<QAbstractButton>(QLatin1String(button)), Qt::LeftButton);
    }
    void key(QKeyCombination keys) {
        QTest::keyClick(window_->windowHandle(), keys.key(), keys.keyboardModifiers());
    }
    void rename(const QString& name);
    QString refusal() const {
        auto* line = child<QLabel>(QStringLiteral("editRefusal"));
        return line->isVisible() ? line->text() : QString();
    }
};

void tst_SceneEditor::init() {
    QVERIFY(open());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    click("editScene");
    QVERIFY(child<QWidget>(QStringLiteral("sceneEditBar"))->isVisible());
}

void tst_SceneEditor::cleanup() {
    destroy();
}

void tst_SceneEditor::rename(const QString& name) {
    auto* field = child<QLineEdit>(QStringLiteral("sceneName"));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
    // Typing done, the user goes back to the scene, where Ctrl+Z is the scene's again.
    view()->setFocus();
}

void tst_SceneEditor::eachEditUndoesAndRedoes_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("undoBy");  // the button or the keys
    QTest::addColumn<QString>("redoBy");
    const QStringList edits{"add rectangle", "add circle", "move obstacle", "delete obstacle",
                            "resize",        "reshape",    "draw wall",     "move wall",
                            "delete wall",   "rename",     "take start",    "reset"};
    const QStringList undoBys{"button", "Ctrl+Z"};
    const QStringList redoBys{"button", "Ctrl+Shift+Z", "Ctrl+Y"};
    for (int i = 0; i < edits.size(); ++i) {
        const QString& undoBy = undoBys[i % undoBys.size()];
        const QString& redoBy = redoBys[i % redoBys.size()];
        QTest::addRow("%s, undone by %s, redone by %s", qPrintable(edits[i]), qPrintable(undoBy),
                      qPrintable(redoBy))
            << edits[i] << undoBy << redoBy;
    }
}

// Each edit does what it says and nothing else; undo brings back the scene before it, redo the
// scene after it, and the buttons are enabled exactly when there is something to undo or redo.
void tst_SceneEditor::eachEditUndoesAndRedoes() {
    QFETCH(QString, edit);
    QFETCH(QString, undoBy);
    QFETCH(QString, redoBy);
    auto* undo = child<QPushButton>(QStringLiteral("undoEdit"));
    auto* redo = child<QPushButton>(QStringLiteral("redoEdit"));
    // "Zurücksetzen" has moves to take back; the rest start from the arena as it came.
    if (edit == "reset") drag(view(), at(scene().obstacles[0].centre), at({60, 60}));
    QCOMPARE(undo->isEnabled(), edit == "reset");
    QVERIFY(!redo->isEnabled());
    const Layout before(scene());
    Layout expected = before;
    const Obstacle first = scene().obstacles[0];

    if (edit == "add rectangle" || edit == "add circle") {
        // The new obstacle stands 30 cm ahead of the vehicle, which looks along x.
        const QPointF ahead = scene().start.position() + QPointF(30, 0);
        if (edit == "add circle") {
            QTest::keyClicks(child<QComboBox>(QStringLiteral("obstacleShape")), "K");
            child<QDoubleSpinBox>(QStringLiteral("obstacleWidth"))->setValue(14);
            expected.obstacles.push_back(Obstacle::circle(ahead, 14));
        } else {
            expected.obstacles.push_back(Obstacle::rectangle(ahead, {10, 10}));
        }
        click("addObstacle");
    } else if (edit == "move obstacle") {
        drag(view(), at(first.centre), at(first.centre) + QPoint(40, 30));
        expected.obstacles[0].centre = scene().obstacles[0].centre;
        QVERIFY(QLineF(expected.obstacles[0].centre, first.centre).length() > 5);
    } else if (edit == "delete obstacle") {
        QTest::mouseClick(view(), Qt::LeftButton, {}, at(scene().obstacles[1].centre));
        key(Qt::Key_Delete);
        expected.obstacles.erase(expected.obstacles.begin() + 1);
    } else if (edit == "resize" || edit == "reshape") {
        QTest::mouseClick(view(), Qt::LeftButton, {}, at(first.centre));
        if (edit == "resize") {
            // Spun up step by step, it is still one edit.
            auto* height = child<QDoubleSpinBox>(QStringLiteral("obstacleHeight"));
            for (const double value : {17.0, 18.0, 19.0}) height->setValue(value);
            expected.obstacles[0].size = {24, 19};
        } else {
            QTest::keyClicks(child<QComboBox>(QStringLiteral("obstacleShape")), "K");
            expected.obstacles[0] = Obstacle::circle(first.centre, 24);
        }
    } else if (edit == "draw wall") {
        click("drawWalls");
        drag(view(), at({40, 90}), at({90, 90}));
        expected.walls.push_back(scene().walls.back());
        QVERIFY(QLineF(scene().walls.back().from, {40, 90}).length() < 1);
        QVERIFY(QLineF(scene().walls.back().to, {90, 90}).length() < 1);
    } else if (edit == "move wall" || edit == "delete wall") {
        // The short wall that stands out from the arena's lower edge.
        const QPoint wall = at({130, 135});
        if (edit == "move wall") {
            drag(view(), wall, wall + QPoint(-40, -30));
            expected.walls[4] = scene().walls[4];
            QVERIFY(expected.walls[4].from.x() < 125);
            QCOMPARE(expected.walls[4].to - expected.walls[4].from, QPointF(0, -24.5));
        } else {
            QTest::mouseClick(view(), Qt::RightButton, {}, wall);
            expected.walls.erase(expected.walls.begin() + 4);
        }
    } else if (edit == "rename") {
        rename(QStringLiteral("  Parcours 3b "));
        expected.name = QStringLiteral("Parcours 3b");
    } else if (edit == "take start") {
        const QPointF place(60, 90);
        drag(view(), at(scene().start.position()), at(place));
        click("takeStart");
        expected.start = simulation_->world().pose();
        QVERIFY(QLineF(expected.start.position(), place).length() < 1);
    } else if (edit == "reset") {
        expected.obstacles[0] = loadBuiltInScene(BuiltInScene::Arena).obstacles[0];
        click("resetVehicle");
        QCOMPARE(simulation_->world().pose(), scene().start);
    }

    const Layout after(scene());
    QVERIFY(!same(after, before));
    QVERIFY(same(after, expected));
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QVERIFY(warnings_.isEmpty());
    QCOMPARE(refusal(), QString());

    if (undoBy == "button") {
        click("undoEdit");
    } else {
        key(QKeySequence(undoBy)[0]);
    }
    QVERIFY(same(Layout(scene()), before));
    QVERIFY(redo->isEnabled());
    // One edit each, the size spun step by step included.
    QCOMPARE(undo->isEnabled(), edit == "reset");
    if (redoBy == "button") {
        click("redoEdit");
    } else {
        key(QKeySequence(redoBy)[0]);
    }
    QVERIFY(same(Layout(scene()), after));
    QVERIFY(!redo->isEnabled());
    // The name field and the choice of scenes show the name the scene has.
    window_->refresh();
    QCOMPARE(child<QLineEdit>(QStringLiteral("sceneName"))->text(), scene().name);
    QCOMPARE(child<QComboBox>(QStringLiteral("sceneChoice"))->currentText(), scene().name);
}

void tst_SceneEditor::resetBringsBackTheSceneAsLoadedOrSaved_data() {
    QTest::addColumn<bool>("savedBetween");
    QTest::newRow("as loaded") << false;
    QTest::newRow("as last saved") << true;
}

// Moved, drawn and removed things come back as they were, the vehicle goes to the start, and
// the whole of it is one edit.
void tst_SceneEditor::resetBringsBackTheSceneAsLoadedOrSaved() {
    QFETCH(bool, savedBetween);
    drag(view(), at(scene().obstacles[0].centre), at({60, 60}));
    if (savedBetween) {
        QVERIFY(window_->saveScene(folder_->filePath(QStringLiteral("zwischen.json"))));
    }
    const Layout kept(scene());
    click("drawWalls");
    drag(view(), at({40, 90}), at({90, 90}));
    click("drawWalls");
    QTest::mouseClick(view(), Qt::RightButton, {}, at(scene().obstacles[2].centre));
    drag(view(), at(scene().obstacles[1].centre), at({100, 30}));
    drag(view(), at(scene().start.position()), at({80, 100}));
    const Layout edited(scene());
    QCOMPARE(edited.walls.size(), kept.walls.size() + 1);

    click("resetVehicle");
    const Layout loaded(loadBuiltInScene(BuiltInScene::Arena));
    QVERIFY(same(Layout(scene()), savedBetween ? kept : loaded));
    QCOMPARE(simulation_->world().pose(), scene().start);
    QCOMPARE(simulation_->world().path().size(), std::size_t{1});

    click("undoEdit");
    QVERIFY(same(Layout(scene()), edited));
    // A reset of a scene as it came moves only the vehicle: there is no edit to undo.
    click("redoEdit");
    const int edits = editor()->history().count();
    drag(view(), at(scene().start.position()), at({80, 100}));
    click("resetVehicle");
    QCOMPARE(editor()->history().count(), edits);
    QCOMPARE(simulation_->world().pose(), scene().start);
}

void tst_SceneEditor::limitsAreRefusedWithAReason_data() {
    QTest::addColumn<QString>("attempt");
    QTest::addColumn<QString>("reason");  // a part of the line that tells why
    QTest::newRow("the 1001st obstacle") << "obstacle"
                                         << "höchstens 1000 Hindernisse";
    QTest::newRow("the 1001st wall") << "wall"
                                     << "höchstens 1000 Wände";
    QTest::newRow("a wall of a click") << "click"
                                       << "mindestens 1 cm";
    QTest::newRow("a name of blanks") << "blank name"
                                      << "braucht einen Namen";
}

// A refused edit changes nothing, leaves nothing to undo and says why in the line below the
// tools, until the next edit.
void tst_SceneEditor::limitsAreRefusedWithAReason() {
    QFETCH(QString, attempt);
    QFETCH(QString, reason);
    if (attempt == "obstacle" || attempt == "wall") {
        Scene full = loadBuiltInScene(BuiltInScene::Arena);
        full.obstacles.resize(floorlimits::kMaxObstacles, Obstacle::circle({180, 130}, 2));
        full.walls.resize(floorlimits::kMaxWalls, Wall{{190, 10}, {190, 20}});
        const QString path = folder_->filePath(QStringLiteral("voll.json"));
        saveScene(full, path);
        QVERIFY(window_->openScene(path));
        QCOMPARE(scene().obstacles.size(), std::size_t(floorlimits::kMaxObstacles));
        QCOMPARE(scene().walls.size(), std::size_t(floorlimits::kMaxWalls));
    }
    const Layout before(scene());

    if (attempt == "obstacle") click("addObstacle");
    if (attempt == "wall" || attempt == "click") {
        click("drawWalls");
        const QPoint from = at({40, 90});
        drag(view(), from, attempt == "wall" ? at({90, 90}) : from);
    }
    if (attempt == "blank name") rename(QStringLiteral("   "));

    QVERIFY2(refusal().contains(reason), qPrintable(refusal()));
    QVERIFY(same(Layout(scene()), before));
    QVERIFY(!child<QPushButton>(QStringLiteral("undoEdit"))->isEnabled());
    QCOMPARE(child<QLineEdit>(QStringLiteral("sceneName"))->text(), scene().name);
    // The next edit that is done ends the line.
    if (view()->drawingWalls()) click("drawWalls");
    drag(view(), at(scene().obstacles[0].centre), at({60, 60}));
    QCOMPARE(refusal(), QString());
}

void tst_SceneEditor::wallIsDrawnWithTheMouse_data() {
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("wallFrom");
    QTest::addColumn<QPointF>("wallTo");
    QTest::newRow("across free floor")
        << QPointF(40, 90) << QPointF(90, 60) << QPointF(40, 90) << QPointF(90, 60);
    QTest::newRow("past the floor's edge: ends on it")
        << QPointF(40, 90) << QPointF(260, 90) << QPointF(40, 90) << QPointF(200, 90);
    QTest::newRow("near another wall's end: meets it")
        << QPointF(100, 110) << QPointF(130.8, 125.6) << QPointF(100, 110) << QPointF(130, 125);
}

// Pressed, dragged and released on the scene, the mouse draws a straight wall that the vehicle
// meets at once.
void tst_SceneEditor::wallIsDrawnWithTheMouse() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QPointF, wallFrom);
    QFETCH(QPointF, wallTo);
    const std::size_t walls = scene().walls.size();
    const Pose start = simulation_->world().pose();
    click("drawWalls");
    QTest::mousePress(view(), Qt::LeftButton, {}, at(from));
    for (const double share : {0.3, 0.7, 1.0}) {
        const QPoint step = at(from + share * (to - from));
        QMouseEvent move(QEvent::MouseMove, step, view()->mapToGlobal(step), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
    }
    // Nothing is in the scene before the button is released.
    QCOMPARE(scene().walls.size(), walls);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, at(to));
    QCOMPARE(scene().walls.size(), walls + 1);
    const Wall& wall = scene().walls.back();
    // Within a pixel, about half a centimetre at the whole arena's scale.
    const double pixel = 1.0 / view()->mapping().scale();
    QVERIFY2(QLineF(wall.from, wallFrom).length() <= pixel,
             qPrintable(QString::number(wall.from.x())));
    QVERIFY2(QLineF(wall.to, wallTo).length() <= pixel, qPrintable(QString::number(wall.to.x())));
    // The drag drew; it moved neither the view nor the vehicle.
    QCOMPARE(view()->mapping().zoom(), 1.0);
    QCOMPARE(simulation_->world().pose(), start);

    // A wall across its way stops the vehicle, which drives along x from its start at 35, 35,
    // with its body against the wall.
    click("undoEdit");
    QVERIFY(view()->drawingWalls());
    drag(view(), at({60, 20}), at({60, 50}));
    simulation_->engine().act(spirit::Op::MotorsOn, "02", {});
    simulation_->advance(3000);
    const double x = simulation_->world().pose().x;
    const double against =
        scene().walls.back().from.x() - kWallThicknessCm / 2.0 - vehicle::kBodyRadiusCm;
    QVERIFY2(x <= against + 1e-6 && x > against - 0.5, qPrintable(QString::number(x)));
}

// Walls, both shapes and the name go into the file and come back from it; another scene begins a
// fresh history.
void tst_SceneEditor::editedSceneIsSavedAndOpenedAgain() {
    QVERIFY(window_->chooseBuiltInScene(BuiltInScene::WhiteSheet));
    child<QDoubleSpinBox>(QStringLiteral("obstacleWidth"))->setValue(24);
    child<QDoubleSpinBox>(QStringLiteral("obstacleHeight"))->setValue(16);
    click("addObstacle");
    // The view's size follows the sheet's floor once the window is laid out again.
    QApplication::sendPostedEvents();
    // With nothing selected, the shape and size are the next obstacle's only.
    QTest::mouseClick(view(), Qt::LeftButton, {}, at({110, 90}));
    QTest::keyClicks(child<QComboBox>(QStringLiteral("obstacleShape")), "K");
    child<QDoubleSpinBox>(QStringLiteral("obstacleWidth"))->setValue(14.5);
    click("addObstacle");
    click("drawWalls");
    drag(view(), at({10, 10}), at({40, 15}));
    rename(QStringLiteral("Blatt mit Wand"));
    const Scene edited = scene();
    QCOMPARE(edited.obstacles.size(), std::size_t{2});
    QCOMPARE(edited.obstacles[0], Obstacle::rectangle(edited.obstacles[0].centre, {24, 16}));
    QCOMPARE(edited.obstacles[1], Obstacle::circle(edited.obstacles[1].centre, 14.5));
    QCOMPARE(edited.walls.size(), std::size_t{1});

    const QString path = folder_->filePath(QStringLiteral("blatt.json"));
    QVERIFY(window_->saveScene(path));
    QVERIFY(window_->chooseBuiltInScene(BuiltInScene::Arena));
    QVERIFY(!child<QPushButton>(QStringLiteral("undoEdit"))->isEnabled());
    QVERIFY(window_->openScene(path));
    QVERIFY(!child<QPushButton>(QStringLiteral("undoEdit"))->isEnabled());

    const Scene& opened = scene();
    QCOMPARE(opened.name, QStringLiteral("Blatt mit Wand"));
    QVERIFY(opened.walls == edited.walls);
    QVERIFY(opened.obstacles == edited.obstacles);
    QCOMPARE(opened.start, edited.start);
    QCOMPARE(child<QLineEdit>(QStringLiteral("sceneName"))->text(), opened.name);
    QVERIFY(warnings_.isEmpty());
}

// Tab reaches every tool; the arrow keys still go to Kiwa from them, the name field's included.
void tst_SceneEditor::toolsAreReachedByTabAndArrowsStillDrive() {
    QStringList passedOn;
    window_->passUnusedKeysTo([&passedOn](QKeyEvent& event) {
        if (event.type() == QEvent::KeyPress) passedOn << QKeySequence(event.key()).toString();
    });
    // With an edit to undo and one to redo; disabled buttons take no focus.
    for (const QPointF to : {QPointF(60, 60), QPointF(60, 90)}) {
        drag(view(), at(scene().obstacles[0].centre), at(to));
    }
    click("undoEdit");
    auto* edit = child<QWidget>(QStringLiteral("editScene"));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QSet<QString> reached;
    for (int tab = 0; tab < 40; ++tab) {
        key(Qt::Key_Tab);
        if (const QWidget* focused = QApplication::focusWidget()) reached << focused->objectName();
    }
    for (const char* tool : {"undoEdit", "redoEdit", "sceneName", "drawWalls", "obstacleShape",
                             "obstacleWidth", "obstacleHeight", "addObstacle"}) {
        QVERIFY2(reached.contains(QLatin1String(tool)), tool);
    }
    child<QWidget>(QStringLiteral("sceneName"))->setFocus();
    key(Qt::Key_Up);
    QCOMPARE(passedOn, QStringList{"Up"});
}

// Shown in a narrow window, the tools make it no taller: the scene gives them its room, and
// every tool lies whole inside the window.
void tst_SceneEditor::toolsTakeTheirRoomFromTheScene() {
    click("editScene");
    const QSize narrow = window_->minimumSize().expandedTo({300, 690});
    window_->resize(narrow);
    QTRY_COMPARE(window_->size(), narrow);
    QVERIFY(!window_->isWide());
    click("editScene");
    QApplication::sendPostedEvents();
    auto* bar = child<QWidget>(QStringLiteral("sceneEditBar"));
    QVERIFY(bar->isVisible());
    QCOMPARE(window_->size(), narrow);
    const auto area = [this](const QWidget* part) {
        return QRect(part->mapTo(window_.get(), QPoint(0, 0)), part->size());
    };
    QVERIFY(view()->height() >= view()->minimumSizeHint().height());
    QVERIFY(window_->rect().contains(area(view())));
    for (const QWidget* tool : bar->findChildren<QWidget*>()) {
        if (!tool->isVisible()) continue;
        QVERIFY2(window_->rect().contains(area(tool)), qPrintable(tool->objectName()));
        QVERIFY2(!area(tool).intersects(area(view())), qPrintable(tool->objectName()));
    }
}

QTEST_MAIN(tst_SceneEditor)
#include "tst_sceneeditor.moc"
