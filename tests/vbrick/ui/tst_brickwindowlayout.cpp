#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "BrickWindowFixture.h"
#include "RecordProgram.h"
#include "component/BrickDispatch.h"
#include "sim/Simulation.h"
#include "ui/BrickWindow.h"
#include "ui/ProgramListing.h"
#include "ui/ScenePainter.h"
#include "ui/SceneView.h"
#include "world/BuiltInScenes.h"
#include "world/ProgramScenes.h"

using namespace vbrick;

Q_DECLARE_METATYPE(vbrick::BuiltInScene)

namespace {

// Kiwa's window as it opens under a desktop's window manager: its frame's corner at 192, 114,
// 870 x 640 with the frame, its controls from 233, 158 to 977, 638. The brick window gets the
// same frame, 1 px at the sides and below, 24 px above.
const QMargins kFrame(1, 24, 1, 1);
const QRect kHostFrame(192, 114, 870, 640);
const QRect kHostControls(QPoint(233, 158), QPoint(977, 638));

// The brick window's client area where it opens beside Kiwa on a screen of that size.
QSize placedSize(const BrickWindow& window, QSize screen) {
    PlacementRoom room;
    room.available = QRect(QPoint(0, 0), screen);
    room.hostFrame = kHostFrame;
    room.hostTitleBar = QRect(kHostFrame.topLeft(), QSize(kHostFrame.width(), kFrame.top() + 1));
    room.hostControls = kHostControls;
    room.frame = kFrame;
    return window.placeIn(room).outer.marginsRemoved(kFrame).size();
}

// Adds an obstacle with the tools under "Bearbeiten", closed again after.
void addObstacle(QWidget& window) {
    for (const char* button : {"editScene", "addObstacle", "editScene"}) {
        QTest::mouseClick(window.findChild<QAbstractButton*>(QLatin1String(button)),
                          Qt::LeftButton);
    }
}

// The label's text is read whole: on one line it is as wide as the label, wrapped it is as high.
bool textFits(const QLabel& label) {
    const QRect room = label.contentsRect().marginsRemoved(
        QMargins(label.margin(), label.margin(), label.margin(), label.margin()));
    if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height();
    const QFontMetrics metrics(label.font());
    for (const QString& line : label.text().split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) > room.width()) return false;
    }
    return metrics.height() <= room.height();
}

}  // namespace

class tst_BrickWindowLayout : public QObject, private BrickWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void followingAProgramFitsTheScreen_data();
    void followingAProgramFitsTheScreen();
    void noteLeavesTheVehicleFree_data();
    void noteLeavesTheVehicleFree();
    void programInAnotherSceneIsTold_data();
    void programInAnotherSceneIsTold();
    void switchedOffBrickIsTold();
    void startOnAnEmptySlotIsTold_data();
    void startOnAnEmptySlotIsTold();

private:
    void showAt(QSize screen);
    QRect inWindow(const QWidget& part) const {
        return {part.mapTo(window_.get(), QPoint(0, 0)), part.size()};
    }
};

void tst_BrickWindowLayout::init() {
    create();
}

void tst_BrickWindowLayout::cleanup() {
    destroy();
}

void tst_BrickWindowLayout::showAt(QSize screen) {
    const QSize size = placedSize(*window_, screen);
    window_->resize(size);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_COMPARE(window_->size(), size);
    window_->refresh();
    QApplication::sendPostedEvents();
}

void tst_BrickWindowLayout::followingAProgramFitsTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("wide");
    QTest::newRow("1366 x 768: beside Kiwa's frame, narrow") << QSize(1366, 768) << false;
    QTest::newRow("1920 x 1080: beside Kiwa's frame, wide") << QSize(1920, 1080) << true;
}

// A pupil follows the track program in an arena with an obstacle moved: the scene, the step that
// runs and the variables are in sight at once, every text is read whole, and the hint about the
// scene with its button is there too.
void tst_BrickWindowLayout::followingAProgramFitsTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(bool, wide);
    addObstacle(*window_);
    recordCalls(simulation_->engine(), 1, programText(QStringLiteral("two_sensor_track")));
    showAt(screen);
    QVERIFY(simulation_->engine().taskRun(0));
    simulation_->advance(700);
    window_->refresh();
    QCOMPARE(window_->isWide(), wide);
    QVERIFY(child<QWidget>(QStringLiteral("sceneHint"))->isVisible());

    const auto* scene = child<QWidget>(QStringLiteral("sceneView"));
    const auto* listing = child<ProgramListing>(QStringLiteral("programListing"));
    const auto* variables = child<QWidget>(QStringLiteral("variablesView"));
    for (const QWidget* part : {scene, static_cast<const QWidget*>(listing), variables}) {
        const QByteArray name = part->objectName().toUtf8();
        QVERIFY2(part->isVisible(), name);
        QVERIFY2(window_->rect().contains(inWindow(*part)), name);
        QVERIFY2(part->height() >= part->minimumSizeHint().height(), name);
    }
    QVERIFY(!inWindow(*scene).intersects(inWindow(*listing)));
    QVERIFY(!inWindow(*scene).intersects(inWindow(*variables)));
    // The step that runs is highlighted where the list shows it.
    auto* steps = listing->findChild<QListWidget*>();
    QVERIFY(steps);
    const int row = listing->highlightedRow();
    QVERIFY(row >= 0);
    QVERIFY(steps->viewport()->rect().contains(steps->visualItemRect(steps->item(row))));

    // The scene is as high as its floor at its width: no empty bands above and below.
    const QSizeF floor = simulation_->world().scene().sizeCm();
    QVERIFY(qAbs(scene->height() - scene->width() * floor.height() / floor.width()) <= 1.0);

    for (QLabel* label : window_->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        QVERIFY2(textFits(*label), qPrintable(label->text()));
    }
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        QVERIFY2(window_->rect().contains(inWindow(*button)), qPrintable(button->text()));
        QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->text()));
    }
    // Where there is room the chart is high enough to tell a sensor's steps apart: its plot takes
    // somewhat over half of it.
    if (wide) QVERIFY(child<QWidget>(QStringLiteral("sensorChart"))->height() >= 280);
}

void tst_BrickWindowLayout::noteLeavesTheVehicleFree_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QSize>("screen");
    for (const QString program : {"sheet", "track_right", "two_sensor_track", "green_bar"}) {
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            const QString row = QStringLiteral("%1 at %2 x %3")
                                    .arg(program)
                                    .arg(screen.width())
                                    .arg(screen.height());
            QTest::newRow(qPrintable(row)) << program << screen;
        }
    }
}

// The note comes as the scene is switched for a program, just before the pupil presses START: it
// stands above the scene and hides nothing of it.
void tst_BrickWindowLayout::noteLeavesTheVehicleFree() {
    QFETCH(QString, program);
    QFETCH(QSize, screen);
    showAt(screen);
    QVERIFY(window_->chooseBuiltInScene(BuiltInScene::Arena));
    recordCalls(simulation_->engine(), 1, programText(program));
    window_->refresh();
    const auto* note = child<QLabel>(QStringLiteral("sceneNote"));
    QVERIFY(note->isVisible());
    QVERIFY(textFits(*note));
    const auto* view = child<SceneView>(QStringLiteral("sceneView"));
    QVERIFY(window_->rect().contains(inWindow(*note)));
    QVERIFY(!inWindow(*note).intersects(inWindow(*view)));
    const QRect vehicle = vehicleArea(simulation_->world().pose(), view->mapping());
    QVERIFY(view->rect().contains(vehicle));
}

void tst_BrickWindowLayout::programInAnotherSceneIsTold_data() {
    QTest::addColumn<QString>("change");  // what the user does before and after the program
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<BuiltInScene>("offered");
    using enum BuiltInScene;
    QTest::newRow("track program in the arena with an obstacle added")
        << "obstacle"
        << "track_right"
        << "„AUF SPUR FAHREN (rechts herum)“ ist für die Szene „Dunkle Rundstrecke“ gemacht."
        << DarkTrack;
    QTest::newRow("sheet program, then the bars chosen")
        << "bars after"
        << "sheet"
        << "„AUF BLATT FAHREN“ ist für die Szene „Weißes Blatt“ gemacht." << WhiteSheet;
    QTest::newRow("obstacle program in the arena with an obstacle added") << "obstacle"
                                                                          << "obstacle"
                                                                          << "" << Arena;
    QTest::newRow("track program in the arena as it came: switched, nothing to tell")
        << ""
        << "track_right"
        << "" << DarkTrack;
}

// A ready-made program in a scene not made for it is told as long as it is there; the button
// loads its scene, and only the button replaces the scene the user changed.
void tst_BrickWindowLayout::programInAnotherSceneIsTold() {
    QFETCH(QString, change);
    QFETCH(QString, program);
    QFETCH(QString, hint);
    QFETCH(BuiltInScene, offered);
    showAt({1366, 768});
    if (change == "obstacle") {
        addObstacle(*window_);
    }
    const std::size_t obstacles = simulation_->world().scene().obstacles.size();
    recordCalls(simulation_->engine(), 1, programText(program));
    window_->refresh();
    if (change == "bars after") {
        QVERIFY(window_->chooseBuiltInScene(BuiltInScene::GreenBars));
        window_->refresh();
    }
    auto* line = child<QWidget>(QStringLiteral("sceneHint"));
    QCOMPARE(line->isVisible(), !hint.isEmpty());
    if (hint.isEmpty()) {
        QCOMPARE(simulation_->world().scene().name, builtInSceneName(offered));
        return;
    }
    QCOMPARE(child<QLabel>(QStringLiteral("sceneHintText"))->text(), hint);
    if (change == "obstacle") QCOMPARE(simulation_->world().scene().obstacles.size(), obstacles);
    // The hint stays while the program runs, and goes once the scene fits.
    QVERIFY(simulation_->engine().taskRun(0));
    simulation_->advance(200);
    window_->refresh();
    QVERIFY(line->isVisible());
    auto* button = child<QPushButton>(QStringLiteral("loadSceneForProgram"));
    QCOMPARE(button->text(), QStringLiteral("Szene „%1“ laden").arg(builtInSceneName(offered)));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(simulation_->world().scene().name, builtInSceneName(offered));
    QCOMPARE(child<QComboBox>(QStringLiteral("sceneChoice"))->currentText(),
             builtInSceneName(offered));
    window_->refresh();
    QVERIFY(!line->isVisible());
}

void tst_BrickWindowLayout::switchedOffBrickIsTold() {
    showAt({1366, 768});
    auto* line = child<QLabel>(QStringLiteral("switchedOffLine"));
    QVERIFY(!line->isVisible());
    simulation_->engine().setSwitchedOn(false);
    window_->refresh();
    QVERIFY(line->isVisible());
    QVERIFY(line->text().contains(QStringLiteral("„eingeschaltet“")));
    QVERIFY(textFits(*line));
    simulation_->engine().setSwitchedOn(true);
    window_->refresh();
    QVERIFY(!line->isVisible());
}

void tst_BrickWindowLayout::startOnAnEmptySlotIsTold_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("told");
    QTest::newRow("an empty slot") << 2 << false << true;
    QTest::newRow("a slot with a program") << 1 << true << false;
}

// Kiwa does not look at START's answer: the brick window tells when it started nothing, until
// the next call.
void tst_BrickWindowLayout::startOnAnEmptySlotIsTold() {
    QFETCH(int, slot);
    QFETCH(bool, stored);
    QFETCH(bool, told);
    showAt({1366, 768});
    if (stored) recordCalls(simulation_->engine(), 1, programText(QStringLiteral("square")));
    BrickDispatch brick(*simulation_);
    brick.addCallObserver([this](const ReceivedCall& call) { window_->callAnswered(call); });
    const auto call = [&brick](spirit::Op op, std::vector<Variant> args) {
        brick.invoke(static_cast<DispId>(op), DispParams::fromPositional(args));
    };
    call(spirit::Op::ProgramSlot, {Variant(std::int16_t(slot))});
    call(spirit::Op::TaskRun, {Variant(std::int16_t(0))});
    auto* line = child<QLabel>(QStringLiteral("refusedCallLine"));
    QCOMPARE(line->isVisible(), told);
    if (!told) return;
    QCOMPARE(
        line->text(),
        QStringLiteral("START: Programmplatz %1 ist leer. Erst ein Programm laden.").arg(slot));
    QTRY_VERIFY(textFits(*line));
    call(spirit::Op::ProgramSlot, {Variant(std::int16_t(1))});
    QVERIFY(!line->isVisible());
}

QTEST_MAIN(tst_BrickWindowLayout)
#include "tst_brickwindowlayout.moc"
