// The virtual brick as a component: its identity, stored state, face and settings.
#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QtTest>

#include "BrickTestSupport.h"
#include "ReadableError.h"
#include "SpiritOperations.h"
#include "ole/Exceptions.h"
#include "plugin/VirtualBrickObject.h"
#include "world/SceneFile.h"

using vbrick::BrickFace;
using vbrick::VirtualBrickObject;
using vbrick::VirtualBrickOptions;

namespace {
// The host's side: the area the face fills, and the keys the brick window passes on.
class HostSite : public OleControlSite {
public:
    // Stands in for the host's window. It has no layout until init() gives it one, and it stays
    // hidden until a test shows it.
    QWidget area;
    // One entry for each key event, in order of arrival, such as "press Up" followed by "release
    // Up".
    QStringList keys;

    QWidget* widget() override { return &area; }
    // Only records the event and leaves its accepted state alone. A type other than KeyPress is
    // written as a release.
    void translateAccelerator(QKeyEvent& key) override {
        keys << QStringLiteral("%1 %2").arg(key.type() == QEvent::KeyPress ? "press" : "release",
                                            QKeySequence(key.key()).toString());
    }
};

// The valid stored state that activate() loads, 22 bytes long. badStoredStateFailsToLoad() cuts it
// short to get an invalid one.
const QByteArray kKiwaBlock =
    QByteArray::fromHex("00 00 01 00 E4 05 00 00 95 02 00 00 00 00 00 00 01 00 01 00 00 00");
}  // namespace

class tst_VirtualBrickObject : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and around each row of its
    // table, so no row sees the state another one left behind. A slot ending in _data fills the
    // table for the test of the same name.
    void init();
    void cleanup();

    void offersOnlyTheBrickInterface_data();
    void offersOnlyTheBrickInterface();
    void eventsOnlyThroughTheEventInterface();
    void visibleAtRunTime();
    void propertiesStartFromTheStoredState_data();
    void propertiesStartFromTheStoredState();
    void badStoredStateFailsToLoad();
    void faceFillsTheSiteWithoutFocus();
    void activationStartsTheClock();
    void restingClockWakesForACall();
    void statusLight_data();
    void statusLight();
    void flashFadesBackToGreen();
    void faceReadsAsAButtonNamedAfterTheBrick();
    void clickOnTheFace_data();
    void clickOnTheFace();
    void brickWindowPassesKeysToTheHost();
    void brickFromOptionsOnceNeeded_data();
    void brickFromOptionsOnceNeeded();
    void seedFromTheEnvironment_data();
    void seedFromTheEnvironment();
    void speedFromTheEnvironment_data();
    void speedFromTheEnvironment();
    void sceneFromTheEnvironment_data();
    void sceneFromTheEnvironment();

private:
    // Returns a reference to a face that is a child of the site's area, so it must not be used
    // once site_ is gone.
    BrickFace& activate();

    // Some tests replace this object with one built from options. They do so before activation,
    // while the site is not yet tied to the old object.
    std::unique_ptr<VirtualBrickObject> object_;
    std::unique_ptr<HostSite> site_;
};

void tst_VirtualBrickObject::init() {
    object_ = std::make_unique<VirtualBrickObject>(plainScene(), 1);
    site_ = std::make_unique<HostSite>();
    site_->area.resize(BrickFace::faceSize);
    // The layout belongs to the area it is constructed with and is deleted along with it. Without
    // margins, a widget placed in it gets the full face size; the style's default margins would
    // take their share first.
    new QHBoxLayout(&site_->area);
    site_->area.layout()->setContentsMargins(0, 0, 0, 0);
}

void tst_VirtualBrickObject::cleanup() {
    // The site goes first. Its area is the parent of the face, so Qt deletes the face here, while
    // the component still exists.
    site_.reset();
    object_.reset();
}

// Follows the host's order: stored state first, then activation in the site, then showing the
// window. It works on whatever object_ currently holds, so a test can swap in another component
// beforehand. The face is dereferenced unchecked, which relies on activateInPlace() having made
// it.
BrickFace& tst_VirtualBrickObject::activate() {
    object_->loadState(kKiwaBlock);
    object_->activateInPlace(*site_);
    site_->area.show();
    return *object_->face();
}

void tst_VirtualBrickObject::offersOnlyTheBrickInterface_data() {
    QTest::addColumn<QUuid>("iid");
    QTest::addColumn<bool>("offered");
    QTest::newRow("_DSpirit") << DIID__DSpirit << true;
    QTest::newRow("the event interface") << DIID__DSpiritEvents << false;
    // A freshly generated id cannot coincide with a known interface, so this row covers the answer
    // to unknown ids.
    QTest::newRow("another interface") << QUuid::createUuid() << false;
}

void tst_VirtualBrickObject::offersOnlyTheBrickInterface() {
    QFETCH(QUuid, iid);
    QFETCH(bool, offered);
    // A refused interface is reported by a null result, not by an exception as in advise().
    QCOMPARE(object_->queryDispatch(iid) != nullptr, offered);
}

void tst_VirtualBrickObject::eventsOnlyThroughTheEventInterface() {
    QVERIFY_THROWS_EXCEPTION(EOleSysError, object_->advise(DIID__DSpirit, {}));
    // There is no check after this call: an exception from it would itself fail the test. The
    // empty sink is enough, as only the choice of interface matters here.
    object_->advise(DIID__DSpiritEvents, {});
}

void tst_VirtualBrickObject::visibleAtRunTime() {
    QVERIFY(!object_->invisibleAtRunTime());
}

void tst_VirtualBrickObject::propertiesStartFromTheStoredState_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("comPortNo");
    QTest::addColumn<int>("pBrick");
    QTest::newRow("Kiwa's block") << kKiwaBlock << 1 << 1;
    QTest::newRow("port 4, brick 2")
        << QByteArray::fromHex("00 00 01 00 E4 05 00 00 95 02 00 00 00 00 00 00 04 00 02 00 00 00")
        << 4 << 2;
}

void tst_VirtualBrickObject::propertiesStartFromTheStoredState() {
    QFETCH(QByteArray, block);
    QFETCH(int, comPortNo);
    QFETCH(int, pBrick);
    object_->loadState(block);
    const auto brick = object_->queryDispatch(DIID__DSpirit);
    // The table holds plain int for easy writing. The value is narrowed to 16 bits here so that
    // the expected Variant is built from the same type as in the other property checks.
    QCOMPARE(brick->getProperty(DISPID_ComPortNo), Variant(static_cast<std::int16_t>(comPortNo)));
    QCOMPARE(brick->getProperty(DISPID_PBrick), Variant(static_cast<std::int16_t>(pBrick)));
    QCOMPARE(brick->getProperty(DISPID_LinkType), Variant(std::int16_t{0}));
}

void tst_VirtualBrickObject::badStoredStateFailsToLoad() {
    // 20 of the 22 bytes are left, so the block ends too early and loading has to throw instead of
    // filling in the rest.
    QVERIFY_THROWS_EXCEPTION(EOleException, object_->loadState(kKiwaBlock.left(20)));
}

void tst_VirtualBrickObject::faceFillsTheSiteWithoutFocus() {
    BrickFace& face = activate();
    QCOMPARE(face.parentWidget(), &site_->area);
    // The size is written out instead of taken from BrickFace::faceSize, which init() already used
    // for the area. A change of that constant therefore shows up here.
    QCOMPARE(face.size(), QSize(57, 25));
    // With this policy neither a click nor the Tab key moves the keyboard focus to the face, so
    // the host keeps it.
    QCOMPARE(face.focusPolicy(), Qt::NoFocus);
    QVERIFY(face.isVisible());
}

void tst_VirtualBrickObject::activationStartsTheClock() {
    QVERIFY(!object_->brick().clock().running());
    activate();
    QVERIFY(object_->brick().clock().running());
    // Brick time moves on only while events are processed. QTRY_VERIFY runs the event loop and
    // repeats the check until it holds or its timeout ends.
    QTRY_VERIFY(object_->brick().simulation().nowMs() > 0);
}

void tst_VirtualBrickObject::restingClockWakesForACall() {
    activate();
    // Both references stay valid for the whole test, since the object and its brick are not
    // replaced in between.
    const vbrick::BrickClock& clock = object_->brick().clock();
    const vbrick::Simulation& simulation = object_->brick().simulation();
    QTRY_VERIFY(clock.resting());
    // Somewhere between two ticks of the resting pace, brick time lags behind the wall clock.
    QTest::qWait(vbrick::BrickClock::kRestingIntervalMs * 3 / 2);
    // Taken directly before the call, so that any distance measured afterwards comes from the call
    // itself.
    const QPointF parked = simulation.world().pose().position();
    object_->queryDispatch(DIID__DSpirit)
        ->invoke(static_cast<DispId>(spirit::Op::MotorsOn),
                 DispParams::fromPositional({Variant(QStringLiteral("02"))}));
    // The motors started at the call's moment: had the lag been made up after the call, the
    // vehicle would already have driven for it.
    const QPointF moved = simulation.world().pose().position() - parked;
    // The length is |dx| + |dy|, so a move of 0.03 and 0.03 would already fail with 0.06. The test
    // does not return to the event loop between the call and this check, so no later tick of the
    // clock can add to the distance.
    QVERIFY2(moved.manhattanLength() < 0.05, qPrintable(QString::number(moved.manhattanLength())));
    QVERIFY(!clock.resting());
    // Back at rest once the motors are off and the wheels have stopped.
    object_->queryDispatch(DIID__DSpirit)
        ->invoke(static_cast<DispId>(spirit::Op::MotorsOff),
                 DispParams::fromPositional({Variant(QStringLiteral("02"))}));
    QTRY_VERIFY(clock.resting());
}

void tst_VirtualBrickObject::statusLight_data() {
    // The four rows cover each combination of the switch and a call. The light column selects
    // which check statusLight() makes, as each state is recognised by a different property of the
    // colour.
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QString>("light");
    QTest::newRow("green while switched on") << true << false << QStringLiteral("green");
    QTest::newRow("lit up by a call") << true << true << QStringLiteral("lit");
    QTest::newRow("grey while switched off") << false << false << QStringLiteral("grey");
    QTest::newRow("a call to a switched-off brick leaves it grey")
        << false << true << QStringLiteral("grey");
}

void tst_VirtualBrickObject::statusLight() {
    QFETCH(bool, switchedOn);
    QFETCH(bool, called);
    QFETCH(QString, light);
    BrickFace& face = activate();
    // The light of a switched-on brick before any call, kept as the measure for how much brighter
    // a lit one is.
    const QColor green = face.lightColor();
    // As the brick window does: it flips the engine's switch.
    object_->brick().simulation().engine().setSwitchedOn(switchedOn);
    if (called) {
        object_->queryDispatch(DIID__DSpirit)
            ->invoke(static_cast<DispId>(spirit::Op::ProbeA), DispParams::fromPositional({}));
    }
    if (light == QStringLiteral("green")) {
        // Only the hue is compared, so the face may use a lighter or darker shade than Qt's pure
        // green.
        QCOMPARE(face.lightColor().hslHue(), QColor(Qt::green).hslHue());
    } else if (light == QStringLiteral("lit")) {
        // Checked at once, without waiting, because the flash fades again as
        // flashFadesBackToGreen() shows.
        QVERIFY(face.lightColor().lightness() > green.lightness());
    } else {
        // A saturation of 0 means any grey, whatever its lightness. The check is repeated because
        // the light may need some time to follow the switch.
        QTRY_COMPARE(face.lightColor().hslSaturation(), 0);
    }
}

void tst_VirtualBrickObject::flashFadesBackToGreen() {
    BrickFace& face = activate();
    const QColor green = face.lightColor();
    object_->queryDispatch(DIID__DSpirit)
        ->invoke(static_cast<DispId>(spirit::Op::LinkOpen), DispParams::fromPositional({}));
    // This has to come before any event processing, otherwise the flash could already have faded.
    // The next check then waits for the exact starting colour, not just for a similar green.
    QVERIFY(face.lightColor() != green);
    QTRY_COMPARE(face.lightColor(), green);
}

namespace {
// Finds the window by its exact title among the visible top-level windows. A hidden brick window
// gives null just like a missing one, so a test that hides it must keep the pointer from an
// earlier search.
QWidget* findBrickWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == QStringLiteral("Virtueller Baustein")) {
            return window;
        }
    }
    return nullptr;
}
}  // namespace

void tst_VirtualBrickObject::faceReadsAsAButtonNamedAfterTheBrick() {
    BrickFace& face = activate();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&face);
    // A failed QVERIFY leaves the test function, so the lines below never dereference a null
    // interface.
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Virtueller Baustein"));
    QCOMPARE(accessible->role(), QAccessible::Button);
    QVERIFY(accessible->actionInterface());
    // The whole list is compared: press has to be offered, and nothing else beside it.
    QCOMPARE(accessible->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
}

void tst_VirtualBrickObject::clickOnTheFace_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("byScreenReader");  // its press, which clicks with the left button
    QTest::addColumn<bool>("broughtToFront");
    QTest::newRow("left click brings the brick window to the front")
        << Qt::LeftButton << false << true;
    QTest::newRow("right click does not") << Qt::RightButton << false << false;
    QTest::newRow("a screen reader's press brings it to the front")
        << Qt::LeftButton << true << true;
}

void tst_VirtualBrickObject::clickOnTheFace() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, byScreenReader);
    QFETCH(bool, broughtToFront);
    BrickFace& face = activate();
    QWidget* brickWindow = nullptr;
    // The window opens some time after activation, so the search is repeated. The pointer is
    // stored in the same expression because the search no longer finds the window once it is
    // hidden below.
    QTRY_VERIFY((brickWindow = findBrickWindow()) != nullptr);
    // Another active window makes sure that the brick window does not already have the front when
    // the click comes.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Hiding makes the result easy to observe: the window is visible at the end only if the click
    // or press has shown it again.
    brickWindow->hide();
    if (byScreenReader) {
        QAccessible::queryAccessibleInterface(&face)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    } else {
        QTest::mouseClick(&face, button, {}, face.rect().center());
    }
    // Gives a queued reaction to the click its chance to run. The right-click row needs this too,
    // since a window that opens late must not go unnoticed.
    QApplication::processEvents();
    QCOMPARE(brickWindow->isVisible(), broughtToFront);
}

// The arrows pressed in the brick window reach the host's key handling.
void tst_VirtualBrickObject::brickWindowPassesKeysToTheHost() {
    activate();
    QWidget* brickWindow = nullptr;
    QTRY_VERIFY((brickWindow = findBrickWindow()) != nullptr);
    brickWindow->activateWindow();
    // Key events go to the active window, so the test waits until the system has really activated
    // the brick window.
    QVERIFY(QTest::qWaitForWindowActive(brickWindow));
    // Sent to the native window handle and not to a chosen widget, so the key takes Qt's usual
    // route through the window to whatever handles it there.
    QTest::keyClick(brickWindow->windowHandle(), Qt::Key_Up);
    // The whole list is compared, so a key passed on twice or a missing release fails as well.
    QCOMPARE(site_->keys, (QStringList{"press Up", "release Up"}));
}

void tst_VirtualBrickObject::brickFromOptionsOnceNeeded_data() {
    QTest::addColumn<bool>("callBeforeShowing");
    QTest::newRow("first needed by a call") << true;
    QTest::newRow("first needed by the shown host") << false;
}

// Built from options, the brick is made when first needed; what the host gave before holds, and
// its window opens once the host's window is shown, not before.
void tst_VirtualBrickObject::brickFromOptionsOnceNeeded() {
    QFETCH(bool, callBeforeShowing);
    // Replaces the object from init(), which was built directly from a scene.
    object_ = std::make_unique<VirtualBrickObject>(VirtualBrickOptions{});
    const QByteArray port4 =
        QByteArray::fromHex("00 00 01 00 E4 05 00 00 95 02 00 00 00 00 00 00 04 00 02 00 00 00");
    object_->loadState(port4);
    object_->activateInPlace(*site_);
    // Each use asks the brick for a property, so the first use is itself a call that needs the
    // brick. In the second row it is therefore not used until the window has appeared.
    const auto comPortNo = [this] {
        return object_->queryDispatch(DIID__DSpirit)->getProperty(DISPID_ComPortNo);
    };
    if (callBeforeShowing) QCOMPARE(comPortNo(), Variant(std::int16_t{4}));
    // A window that opened too early would come up here, which gives the following check its
    // meaning.
    QApplication::processEvents();
    QCOMPARE(findBrickWindow(), nullptr);
    site_->area.show();
    QTRY_VERIFY(findBrickWindow() != nullptr);
    QVERIFY(object_->brick().clock().running());
    // Port 4 came from the state loaded before the brick was needed, so it has to survive the late
    // creation in both rows.
    QCOMPARE(comPortNo(), Variant(std::int16_t{4}));
}

void tst_VirtualBrickObject::seedFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("valid");
    // Unsigned, because the largest seed, 4294967295 or 2^32 - 1, does not fit into an int. In the
    // refused rows the 0 is only a filler that is not compared.
    QTest::addColumn<uint>("seed");
    // The test passes this empty value to qputenv(), and an empty value has to give the default
    // just like a missing variable.
    QTest::newRow("unset: the fixed default") << QByteArray() << true << 1u;
    QTest::newRow("42") << QByteArray("42") << true << 42u;
    QTest::newRow("largest 32-bit seed") << QByteArray("4294967295") << true << 4294967295u;
    QTest::newRow("a word") << QByteArray("abc") << false << 0u;
    QTest::newRow("negative") << QByteArray("-1") << false << 0u;
}

void tst_VirtualBrickObject::seedFromTheEnvironment() {
    QFETCH(QByteArray, value);
    QFETCH(bool, valid);
    QFETCH(uint, seed);
    qputenv("KIWA_BRICK_SEED", value);
    if (valid) {
        QCOMPARE(VirtualBrickOptions::fromEnvironment().seed, seed);
    } else {
        QVERIFY_THROWS_EXCEPTION(spirit::ReadableError, VirtualBrickOptions::fromEnvironment());
    }
    qunsetenv("KIWA_BRICK_SEED");
}

void tst_VirtualBrickObject::speedFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("speed");
    // The speed counts quarters of real time.
    QTest::newRow("unset: real time") << QByteArray() << true << 4;
    // Ten times real time is 10 * 4 = 40 quarters, while "1/4" in the next row is a single one.
    QTest::newRow("10") << QByteArray("10") << true << 40;
    QTest::newRow("a quarter") << QByteArray("1/4") << true << 1;
    QTest::newRow("0 pauses") << QByteArray("0") << true << 0;
    // A readable number, but 3 * 4 = 12 quarters is not among the speeds on offer, so it is
    // refused like a word.
    QTest::newRow("a speed the brick lacks") << QByteArray("3") << false << 0;
    QTest::newRow("a word") << QByteArray("fast") << false << 0;
}

// The brick starts at the speed, and its window shows it as chosen.
void tst_VirtualBrickObject::speedFromTheEnvironment() {
    QFETCH(QByteArray, value);
    QFETCH(bool, valid);
    QFETCH(int, speed);
    qputenv("KIWA_BRICK_SPEED", value);
    if (valid) {
        // The environment is read here, so the variable has to be set before the object is built.
        object_ = std::make_unique<VirtualBrickObject>(VirtualBrickOptions::fromEnvironment());
        activate();
        QCOMPARE(object_->brick().clock().speed(), speed);
        QWidget* brickWindow = nullptr;
        QTRY_VERIFY((brickWindow = findBrickWindow()) != nullptr);
        QCOMPARE(qobject_cast<vbrick::BrickWindow*>(brickWindow)->speed(), speed);
    } else {
        QVERIFY_THROWS_EXCEPTION(spirit::ReadableError, VirtualBrickOptions::fromEnvironment());
    }
    qunsetenv("KIWA_BRICK_SPEED");
}

void tst_VirtualBrickObject::sceneFromTheEnvironment_data() {
    QTest::addColumn<QString>("value");      // %1 stands for a folder holding wand.json
    QTest::addColumn<QString>("sceneName");  // empty when the value is refused
    QTest::addColumn<QString>("told");       // what the refusal says besides the variable
    QTest::newRow("a scene file") << "%1/wand.json"
                                  << "Wand" << QString();
    // The expected name comes from the same function the program uses, so renaming the scene does
    // not break this row.
    QTest::newRow("a built-in scene")
        << "track" << vbrick::builtInSceneName(vbrick::BuiltInScene::DarkTrack) << QString();
    QTest::newRow("a missing file") << "%1/fehlt.json" << QString() << "fehlt.json“ gibt es nicht";
    QTest::newRow("a broken file") << "%1/kaputt.json" << QString()
                                   << "kaputt.json“ ist fehlerhaft: Die Angabe „start.heading“";
    QTest::newRow("an unknown name") << "wiese" << QString() << "keine Szene „wiese“";
}

// The brick starts in the scene the variable names; one it cannot use stops the start with a
// message naming the variable, the file and the reason, as a wrong seed does.
void tst_VirtualBrickObject::sceneFromTheEnvironment() {
    QFETCH(QString, value);
    QFETCH(QString, sceneName);
    QFETCH(QString, told);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The name and heading set here identify the scene when it is read back through the variable.
    vbrick::Scene wall = plainScene();
    wall.name = QStringLiteral("Wand");
    wall.start.heading = 90.0;
    vbrick::saveScene(wall, folder.filePath(QStringLiteral("wand.json")));
    QFile broken(folder.filePath(QStringLiteral("kaputt.json")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Well-formed JSON whose start has a position but no heading. That gap is the reason the
    // expected message names.
    broken.write(R"({"floor": "wand.png", "pixelsPerCm": 2, "start": {"x": 12.5, "y": 12.5}})");
    // Closing writes out the buffered text, so the file is complete before the options read it.
    broken.close();

    // Values without %1, such as "track", pass through unchanged.
    qputenv("KIWA_BRICK_SCENE", value.replace(QStringLiteral("%1"), folder.path()).toUtf8());
    // Clears the variable on each way out of the function, including the early return and a failed
    // check, so the next row starts without it.
    const auto unset = qScopeGuard([] { qunsetenv("KIWA_BRICK_SCENE"); });
    if (sceneName.isEmpty()) {
        try {
            VirtualBrickOptions::fromEnvironment();
            QFAIL("the scene was taken");
        } catch (const spirit::ReadableError& error) {
            // The message contains German quotation marks, so it has to be decoded as UTF-8 before
            // it is compared.
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.startsWith(QStringLiteral("KIWA_BRICK_SCENE: ")), qPrintable(message));
            QVERIFY2(message.contains(told), qPrintable(message));
        }
        return;
    }
    object_ = std::make_unique<VirtualBrickObject>(VirtualBrickOptions::fromEnvironment());
    const vbrick::Scene& scene = object_->brick().simulation().world().scene();
    QCOMPARE(scene.name, sceneName);
    // Only the row with the saved file has a known start to compare. The built-in scene is checked
    // by its name alone.
    if (sceneName == wall.name) QCOMPARE(scene.start, wall.start);
}

// Creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_VirtualBrickObject)
#include "tst_virtualbrickobject.moc"
