/*
 * Saves and loads scenes in a temporary folder and compares what comes back, or which message is
 * thrown, with what the test expects. Small helpers build the inputs: a patterned floor picture, a
 * scene's JSON text with entries spliced in, and plain text files. The table-driven tests take
 * such inputs row by row, and rows for bad input quote a part of the German message in SceneError.
 * Tests of saving also look at the folder itself, so they depend on init() giving each run an
 * empty one.
 */
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

#include "FileSizeLimit.h"
#include "SystemError.h"
#include "world/SceneFile.h"

using namespace vbrick;

namespace {

// The green top left quarter and the small black bar at the middle make the picture asymmetric, so
// a floor that came back mirrored, turned or shifted would not compare equal. The size alone tells
// two floors apart when a test saves one over another.
QImage patternedFloor(QSize pixels) {
    QImage floor(pixels, QImage::Format_RGB32);
    floor.fill(Qt::white);
    QPainter painter(&floor);
    painter.fillRect(QRect(QPoint(0, 0), pixels / 2), QColor(20, 160, 20));
    painter.fillRect(QRect(pixels.width() / 2, pixels.height() / 2, 7, 3), Qt::black);
    return floor;
}

// QVERIFY returns only from this helper: a failed open marks the test as failed, but the caller
// carries on. The QFile closes when it goes out of scope, so the text is written out before the
// caller loads the file.
void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A valid scene file around floor.png at 4 px per cm, with `entries` spliced in after "floor".
QByteArray sceneJson(const QByteArray& entries = {}) {
    // The entries must bring their own trailing comma, as those from repeated() do, or the JSON
    // breaks at "pixelsPerCm". Tests also change the text with replace(), which does nothing if
    // the spelling here no longer matches, so keys, spaces and numbers must stay in step with
    // those calls.
    return R"({"floor": "floor.png", )" + entries +
           R"( "pixelsPerCm": 4, "start": {"x": 20, "y": 15, "heading": 0}})";
}

// The entry `"key": [item, item, …],` with count items, for sceneJson.
QByteArray repeated(const QByteArray& key, const QByteArray& item, int count) {
    // With count 2 and key walls the result is "walls": [item, item], including the last comma.
    // The items are identical, so the rows built from this also need the reader to accept
    // duplicates.
    QByteArrayList items;
    for (int i = 0; i < count; ++i) items << item;
    return '"' + key + "\": [" + items.join(", ") + "],";
}

// A wall in the corner of sceneJson's floor, far from its start.
const QByteArray kCornerWall = R"({"x1": 1, "y1": 24, "x2": 2, "y2": 24})";

// A file that cannot be opened reads as empty. A picture deleted by mistake therefore differs from
// the bytes kept of it and fails the comparison.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the slot it is named after. That test then runs once for each row, with QFETCH reading the
// columns by name and type.
class tst_SceneFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void keepsEverythingOnTheWayBack();
    void fillsInWhatMayBeLeftOut();
    void refusesBadSceneFiles_data();
    void refusesBadSceneFiles();
    void takesScenesUpToTheLimits_data();
    void takesScenesUpToTheLimits();
    void keepsPicturesItWasNotGiven_data();
    void keepsPicturesItWasNotGiven();
    void keepsTheOldSceneWhenWritingFails();
    void savesNoSceneThatWouldNotOpen_data();
    void savesNoSceneThatWouldNotOpen();
    void takesAPlainImage();
    void takesALargeImage();
    void refusesBadPlainImages_data();
    void refusesBadPlainImages();
    void paintsTransparentFloorWhite();
    void reportsAFolderItCannotWrite();

private:
    // Valid only once init() has run, since folder_ is null until then.
    QString path(const QString& name) const { return folder_->filePath(name); }

    // Held by pointer so that init() can replace it. Letting go of a QTemporaryDir deletes the
    // folder with its contents, which clears away what the previous run wrote.
    std::unique_ptr<QTemporaryDir> folder_;
};

// Qt Test calls this before each test function and before each row of a table, so no row sees the
// files of another. If the check fails, the test function is skipped.
void tst_SceneFile::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

// 250 x 130 pixels at 2.5 pixels per cm make a floor of 100 x 52 cm, so the second wall starts
// exactly on the lower edge at y = 52. The umlaut in the name and the space in the file name must
// survive as well. The picture can be compared exactly because PNG is lossless.
void tst_SceneFile::keepsEverythingOnTheWayBack() {
    Scene scene;
    scene.name = QStringLiteral("Prüfstrecke mit Ümlaut");
    scene.floor = patternedFloor({250, 130});
    scene.pixelsPerCm = 2.5;
    scene.start = {10.25, 33.5, 292.5};
    scene.walls = {{{0.5, 0.5}, {99.5, 0.5}}, {{40, 52}, {40.125, 20}}};
    scene.obstacles = {Obstacle::rectangle({30, 20}, {12.5, 4}), Obstacle::circle({70, 30}, 9)};

    saveScene(scene, path("meine szene.json"));
    QVERIFY(QFile::exists(path("meine szene.png")));
    const Scene loaded = loadScene(path("meine szene.json"));

    QCOMPARE(loaded.name, scene.name);
    QCOMPARE(loaded.pixelsPerCm, scene.pixelsPerCm);
    QCOMPARE(loaded.start, scene.start);
    QVERIFY(loaded.walls == scene.walls);
    QVERIFY(loaded.obstacles == scene.obstacles);
    QCOMPARE(loaded.floor, scene.floor);
}

// The JSON has no name, walls or obstacles: the name then comes from the file name without its
// suffix, and both lists are empty. 120 x 100 pixels at 4 pixels per cm give 30 x 25 cm, whose
// height is just the smallest side allowed.
void tst_SceneFile::fillsInWhatMayBeLeftOut() {
    QVERIFY(patternedFloor({120, 100}).save(path("floor.png")));
    writeText(path("nur boden.json"), sceneJson());

    const Scene scene = loadScene(path("nur boden.json"));
    QCOMPARE(scene.name, QStringLiteral("nur boden"));
    QVERIFY(scene.walls.empty());
    QVERIFY(scene.obstacles.empty());
    QCOMPARE(scene.sizeCm(), QSizeF(30, 25));
}

void tst_SceneFile::refusesBadSceneFiles_data() {
    QTest::addColumn<QByteArray>("json");
    // what floor.png holds: "WxH" pixels, "text", "pipe" or "none"
    QTest::addColumn<QString>("floor");
    QTest::addColumn<QString>("message");

    const QString good = QStringLiteral("120x100");  // 30 x 25 cm
    // A null QByteArray, as opposed to an empty one, tells the test to write no scene file at all.
    QTest::newRow("scene file missing") << QByteArray() << good << "scene.json“ gibt es nicht.";
    QTest::newRow("floor image missing") << sceneJson() << "none"
                                         << "floor.png“ gibt es nicht.";
    QTest::newRow("floor is not an image") << sceneJson() << "text"
                                           << "floor.png“ ist kein lesbares Bild.";
    // At 4 pixels per cm this floor would also be only 2.25 cm high. The expected message is about
    // pixels, so the picture's size has to be judged before the size in cm.
    QTest::newRow("floor 9 pixels high") << sceneJson() << "200x9"
                                         << "ist 200 × 9 Pixel groß; erlaubt sind 10 bis 8000";
    QTest::newRow("floor 8001 pixels wide") << sceneJson() << "8001x20"
                                            << "ist 8001 × 20 Pixel groß; erlaubt sind 10 bis 8000";
    // The limits appear with a decimal comma, "0,5", as the messages are in German.
    QTest::newRow("scale 0")
        << sceneJson().replace("\"pixelsPerCm\": 4", "\"pixelsPerCm\": 0") << good
        << "Der Maßstab 0 Pixel je cm ist unbrauchbar; erlaubt sind 0,5 bis 50";
    QTest::newRow("scale negative")
        << sceneJson().replace("\"pixelsPerCm\": 4", "\"pixelsPerCm\": -4") << good
        << "Der Maßstab -4 Pixel je cm";
    QTest::newRow("scale 51") << sceneJson().replace("\"pixelsPerCm\": 4", "\"pixelsPerCm\": 51")
                              << good << "Der Maßstab 51 Pixel je cm";
    // 120 x 100 pixels at 5 pixels per cm come to 24 x 20 cm. The scale is allowed by itself; only
    // together with this picture does it make the floor too small.
    QTest::newRow("floor 20 cm high at this scale")
        << sceneJson().replace("\"pixelsPerCm\": 4", "\"pixelsPerCm\": 5") << good
        << "wäre die Fläche 24 × 20 cm groß; erlaubt sind 25 bis 600 cm";
    // 600 x 40 pixels at 0.5 pixels per cm come to 1200 x 80 cm. The scale sits on its lower limit
    // and the height is fine, so the width alone is at fault.
    QTest::newRow("floor 1200 cm wide at this scale")
        << sceneJson().replace("\"pixelsPerCm\": 4", "\"pixelsPerCm\": 0.5") << "600x40"
        << "wäre die Fläche 1200 × 80 cm groß";
    // The text breaks off after the comma. The expected part stops before the position of the
    // error, so the row does not depend on where the parser gives up.
    QTest::newRow("broken JSON") << QByteArray(R"({"floor": "floor.png",)") << good
                                 << "scene.json“ ist beschädigt (Fehler bei Zeichen";
    QTest::newRow("JSON not an object") << QByteArray("[1, 2]") << good << "ist beschädigt";
    QTest::newRow("scale missing")
        << sceneJson().replace("\"pixelsPerCm\": 4,", "") << good
        << "ist fehlerhaft: Die Angabe „pixelsPerCm“ fehlt oder ist ungültig.";
    QTest::newRow("scale given as text")
        << sceneJson().replace("\"pixelsPerCm\": 4", "\"pixelsPerCm\": \"4\"") << good
        << "„pixelsPerCm“ fehlt";
    QTest::newRow("floor not named")
        << sceneJson().replace("\"floor.png\"", "\"\"") << good << "„floor“ fehlt";
    QTest::newRow("start without heading")
        << sceneJson().replace(", \"heading\": 0", "") << good << "„start.heading“ fehlt";
    // The floor is 30 cm wide, so x = 31 lies beyond it. This has a message of its own, apart from
    // a start that is on the floor but lacks room, as in the row with x = 3.
    QTest::newRow("start off the floor") << sceneJson().replace("\"x\": 20", "\"x\": 31") << good
                                         << "Die Startposition in der Szenendatei";
    QTest::newRow("walls not a list")
        << sceneJson(R"("walls": {"x1": 1},)") << good << "„walls“ fehlt";
    // The first wall is complete and only the second lacks y2, so the message must count from zero
    // and name walls[1].
    QTest::newRow("wall without its last corner")
        << sceneJson(
               R"("walls": [{"x1": 1, "y1": 1, "x2": 5, "y2": 5}, {"x1": 1, "y1": 1, "x2": 5}],)")
        << good << "„walls[1].y2“ fehlt";
    QTest::newRow("obstacle of no known shape")
        << sceneJson(R"("obstacles": [{"shape": "star", "x": 5, "y": 5}],)") << good
        << "„obstacles[0].shape“ fehlt";
    // A width is given, but it must not stand in for the diameter of a circle.
    QTest::newRow("circle without diameter")
        << sceneJson(R"("obstacles": [{"shape": "circle", "x": 5, "y": 5, "width": 3}],)") << good
        << "„obstacles[0].diameter“ fehlt";
    QTest::newRow("rectangle of negative width")
        << sceneJson(
               R"("obstacles": [{"shape": "rectangle", "x": 5, "y": 5, "width": -3, "height": 2}],)")
        << good << "„obstacles[0].width“ fehlt";
    QTest::newRow("obstacle not an object")
        << sceneJson(R"("obstacles": [7],)") << good << "„obstacles[0]“ fehlt";
    QTest::newRow("start inside an obstacle")
        << sceneJson(R"("obstacles": [{"shape": "circle", "x": 20, "y": 15, "diameter": 4}],)")
        << good << "liegt in einer Wand, einem Hindernis oder am Rand der Fläche";
    QTest::newRow("start across the floor's edge")
        << sceneJson().replace("\"x\": 20", "\"x\": 3") << good
        << "liegt in einer Wand, einem Hindernis oder am Rand der Fläche";
    // Opening a pipe for reading normally waits for a writer, and none comes here. The reader has
    // to notice the kind of file before such an open, or the test would hang instead of failing.
    QTest::newRow("floor a pipe") << sceneJson() << "pipe"
                                  << "floor.png“ ist keine gewöhnliche Datei.";
    // A good floor.png does lie in the scene's folder, so the refusal has to come from the path
    // that the scene names.
    QTest::newRow("floor above the scene's folder")
        << sceneJson().replace("\"floor.png\"", "\"../floor.png\"") << good
        << "Das Bodenbild „../floor.png“ der Szenendatei";
    QTest::newRow("floor at an absolute path")
        << sceneJson().replace("\"floor.png\"", "\"/etc/floor.png\"") << good
        << "muss im Ordner der Szenendatei liegen.";
    // 1e308 is still a finite double and valid JSON. It is the limit on coordinates that must
    // catch it, not the parser.
    QTest::newRow("wall at 1e308")
        << sceneJson(R"("walls": [{"x1": 1, "y1": 1, "x2": 1e308, "y2": 5}],)") << good
        << "„walls[0].x2“ ist 1E+308; erlaubt sind höchstens 1200.";
    QTest::newRow("1001 obstacles")
        << sceneJson(repeated("obstacles", R"({"shape": "circle", "x": 5, "y": 5, "diameter": 1})",
                              floorlimits::kMaxObstacles + 1))
        << good << "hat 1001 Hindernisse; erlaubt sind höchstens 1000.";
    QTest::newRow("1001 walls") << sceneJson(
                                       repeated("walls", kCornerWall, floorlimits::kMaxWalls + 1))
                                << good << "hat 1001 Wände; erlaubt sind höchstens 1000.";
    // Spaces after the closing brace are valid JSON, so padding changes the size and nothing else:
    // 2 x 1024 x 1024 + 1 = 2097153 bytes.
    QTest::newRow("file one byte over 2 MB")
        << sceneJson().leftJustified(floorlimits::kMaxSceneFileBytes + 1, ' ') << good
        << "scene.json“ ist 2097153 Byte groß; erlaubt sind höchstens 2 MB (2097152 Byte).";
}

// The counterpart to the rows one past the limit in refusesBadSceneFiles_data: exactly 1000 walls
// and exactly 2097152 bytes must still load. Together they catch a limit that is off by one in
// either direction.
void tst_SceneFile::takesScenesUpToTheLimits_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("walls");

    QTest::newRow("1000 walls") << sceneJson(repeated("walls", kCornerWall, floorlimits::kMaxWalls))
                                << floorlimits::kMaxWalls;
    QTest::newRow("file of 2 MB") << sceneJson().leftJustified(floorlimits::kMaxSceneFileBytes, ' ')
                                  << 0;
}

void tst_SceneFile::takesScenesUpToTheLimits() {
    QFETCH(QByteArray, json);
    QFETCH(int, walls);

    QVERIFY(patternedFloor({120, 100}).save(path("floor.png")));
    writeText(path("scene.json"), json);
    QCOMPARE(loadScene(path("scene.json")).walls.size(), static_cast<std::size_t>(walls));
}

void tst_SceneFile::keepsPicturesItWasNotGiven_data() {
    // Pictures in the folder that are no floor of the scene saved over; each must stay as it was.
    QTest::addColumn<QStringList>("pictures");
    // What "foto.json" holds before: "none", "saved" (a scene saved there before, after the
    // pictures), "teppich" (a scene on teppich.png) or "text".
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("sceneName");
    QTest::addColumn<QString>("floorName");

    const QString json = QStringLiteral("foto.json");
    QTest::newRow("empty folder") << QStringList() << "none" << json << "foto.png";
    QTest::newRow("foto.png taken") << QStringList{"foto.png"} << "none" << json << "foto-2.png";
    QTest::newRow("foto.png and foto-2.png taken")
        << QStringList{"foto.png", "foto-2.png"} << "none" << json << "foto-3.png";
    QTest::newRow("saved again over its floor") << QStringList() << "saved" << json << "foto.png";
    // foto.png is there first, so the earlier save already has to move on to foto-2.png. Saving
    // again must reuse that floor and not go on to foto-3.png.
    QTest::newRow("saved again over its floor beside foto.png")
        << QStringList{"foto.png"} << "saved" << json << "foto-2.png";
    // The old scene only refers to teppich.png. Being named by the scene saved over does not allow
    // that picture to be replaced.
    QTest::newRow("over a scene on another picture")
        << QStringList{"foto.png", "teppich.png"} << "teppich" << json << "foto-2.png";
    QTest::newRow("over a file that is no scene")
        << QStringList{"foto.png"} << "text" << json << "foto-2.png";
    // The scene file itself takes the name foto.png, so the floor must step aside even in an empty
    // folder, or one would overwrite the other.
    QTest::newRow("scene named like its floor") << QStringList() << "none"
                                                << "foto.png"
                                                << "foto-2.png";
}

void tst_SceneFile::keepsPicturesItWasNotGiven() {
    QFETCH(QStringList, pictures);
    QFETCH(QString, before);
    QFETCH(QString, sceneName);
    QFETCH(QString, floorName);

    QHash<QString, QByteArray> kept;
    for (const QString& picture : pictures) {
        // The width grows with the number of pictures kept, 40 pixels and then 50, so two pictures
        // in one row differ and a mix-up between them would show.
        QVERIFY(patternedFloor({40 + 10 * static_cast<int>(kept.size()), 30}).save(path(picture)));
        kept.insert(picture, contents(path(picture)));
    }
    Scene old;
    old.floor = patternedFloor({160, 120});
    old.start = {20, 15, 0};
    // This has to come after the pictures are written, because the earlier save must find them
    // there when it chooses the name of its floor.
    if (before == u"saved") saveScene(old, path("foto.json"));
    if (before == u"teppich")
        writeText(path("foto.json"), sceneJson().replace("floor.png", "teppich.png"));
    if (before == u"text") writeText(path("foto.json"), "Notizen zur Szene");

    Scene scene;
    scene.floor = patternedFloor({200, 160});
    scene.start = {25, 20, 90};
    scene.walls = {{{5, 2}, {45, 2}}};
    saveScene(scene, path(sceneName));

    for (auto picture = kept.cbegin(); picture != kept.cend(); ++picture) {
        QVERIFY2(contents(path(picture.key())) == picture.value(), qPrintable(picture.key()));
    }
    const QJsonObject saved = QJsonDocument::fromJson(contents(path(sceneName))).object();
    QCOMPARE(saved.value(u"floor").toString(), floorName);
    try {
        const Scene loaded = loadScene(path(sceneName));
        QCOMPARE(loaded.floor, scene.floor);
        QVERIFY(loaded.walls == scene.walls);
    } catch (const SceneError& error) {
        QFAIL(qPrintable(error.message()));
    }
    // Nothing else is left behind: no floor of an earlier save under a fresh name.
    QStringList expected = pictures + QStringList{sceneName, floorName};
    // The listing below is sorted by name, so the expected names must be too before the lists can
    // be compared.
    expected.sort();
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files, QDir::Name), expected);
}

// A scene saved again over itself: when its JSON cannot be written, its floor is not replaced
// either.
void tst_SceneFile::keepsTheOldSceneWhenWritingFails() {
    // The old and new floors differ in size, and only the new scene has walls, so loading
    // afterwards shows which of the two is on disk.
    Scene old;
    old.floor = patternedFloor({160, 120});
    old.start = {20, 15, 0};
    saveScene(old, path("foto.json"));

    Scene scene;
    scene.floor = patternedFloor({200, 100});
    scene.start = {25, 12.5, 0};
    // A thousand walls make the JSON far longer than the PNG of a simple pattern. The test needs
    // that gap to fit a file size limit between the two.
    scene.walls.assign(floorlimits::kMaxWalls, {{1, 1}, {2, 1}});
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QVERIFY(scene.floor.save(&png, "PNG"));
    const qint64 jsonBytes = sceneToJson(scene, QStringLiteral("foto.png")).size();
    // Room for the floor, not for the JSON.
    const qint64 limit = png.size() * 2;
    // Guards the setup: if the JSON fitted under the limit, the save would not fail where this
    // test wants it to.
    QVERIFY(limit < jsonBytes);
    QString message;
    try {
        // The limit object is declared inside the try block, so it is destroyed before the handler
        // runs and before the old scene is loaded again. A write past a file size limit reports
        // EFBIG, the error expected in the message below.
        const FileSizeLimit fileSize(static_cast<rlim_t>(limit));
        saveScene(scene, path("foto.json"));
    } catch (const SceneError& error) {
        message = error.message();
    }
    const Scene loaded = loadScene(path("foto.json"));
    QCOMPARE(loaded.floor, old.floor);
    QVERIFY(loaded.walls.empty());
    QVERIFY2(message.contains(QStringLiteral("foto.json“ lässt sich nicht schreiben: %1.")
                                  .arg(spirit::systemErrorText(EFBIG))),
             qPrintable(message));
}

// An obstacle moved onto the start, or a start taken off the floor, would make a file that no
// one could open again: nothing is written, and the message says why.
void tst_SceneFile::savesNoSceneThatWouldNotOpen_data() {
    QTest::addColumn<Pose>("start");
    QTest::addColumn<QString>("reason");
    // The floor is 80 x 40 cm with an obstacle round (40, 20).
    QTest::newRow("in the obstacle") << Pose{40, 20, 0} << QStringLiteral("in einer Wand");
    // The start is 10 cm from the obstacle's centre and so outside the circle itself. It is
    // refused for the room the vehicle needs around that point.
    QTest::newRow("overlapping it") << Pose{40, 10, 0} << QStringLiteral("in einer Wand");
    // x = 4 is on the floor, but too close to its left edge for the vehicle.
    QTest::newRow("at the edge") << Pose{4, 20, 0} << QStringLiteral("am Rand der Fläche");
    QTest::newRow("off the floor") << Pose{90, 20, 0} << QStringLiteral("nicht auf der Fläche");
}

void tst_SceneFile::savesNoSceneThatWouldNotOpen() {
    QFETCH(Pose, start);
    QFETCH(QString, reason);
    Scene scene;
    scene.floor = patternedFloor({200, 100});
    scene.pixelsPerCm = 2.5;
    scene.obstacles = {Obstacle::circle({40, 20}, 6)};
    scene.start = start;
    QString message;
    try {
        saveScene(scene, path("parcours.json"));
    } catch (const SceneError& error) {
        message = error.message();
    }
    QVERIFY2(message.contains(reason) && message.contains(QStringLiteral("parcours.json")),
             qPrintable(message));
    // Neither the JSON nor the picture may appear, so the start has to be checked before the first
    // file is written.
    QVERIFY(QDir(folder_->path()).entryList(QDir::Files).isEmpty());

    // Only the start changes here. That this save succeeds shows the start was the one reason for
    // the refusal above.
    scene.start = {15, 20, 0};
    saveScene(scene, path("parcours.json"));
    QCOMPARE(loadScene(path("parcours.json")).start, scene.start);
}

// Puts the floor that the row asks for in place, then the JSON, and expects loadScene to throw. A
// load that succeeds reaches QFAIL. Only a part of the message is compared, since the full text
// may vary, for example with the temporary folder.
void tst_SceneFile::refusesBadSceneFiles() {
    QFETCH(QByteArray, json);
    QFETCH(QString, floor);
    QFETCH(QString, message);

    if (floor == u"text") {
        writeText(path("floor.png"), "Dies ist kein Bild.");
    } else if (floor == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path("floor.png")).constData(), 0600), 0);
    } else if (floor != u"none") {
        // "200x9" splits into 200 and 9, the width and height in pixels.
        const QStringList sides = floor.split(u'x');
        QVERIFY(patternedFloor({sides[0].toInt(), sides[1].toInt()}).save(path("floor.png")));
    }
    if (!json.isNull()) writeText(path("scene.json"), json);

    try {
        loadScene(path("scene.json"));
        QFAIL("no SceneError");
    } catch (const SceneError& error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

// A picture alone carries no start, so the vehicle is put in the middle with heading 0: 300 x 200
// pixels at 2 pixels per cm are 150 x 100 cm, with the middle at (75, 50).
void tst_SceneFile::takesAPlainImage() {
    const QImage image = patternedFloor({300, 200});
    QVERIFY(image.save(path("Teppich.png")));

    const Scene scene = sceneFromImage(path("Teppich.png"), 2.0);
    QCOMPARE(scene.name, QStringLiteral("Teppich"));
    QCOMPARE(scene.floor, image);
    QCOMPARE(scene.sizeCm(), QSizeF(150, 100));
    QCOMPARE(scene.start, Pose({75, 50, 0}));
    QVERIFY(scene.walls.empty());
    QVERIFY(scene.obstacles.empty());
}

// Large photos of a sheet are floors too, up to the documented 8000 pixels a side.
void tst_SceneFile::takesALargeImage() {
    // At 4 bytes per pixel this takes 134,560,000 bytes, just over 128 MB, which has been the
    // default allocation limit of QImageReader. The scale of 10 used below gives 580 cm a side,
    // within the 600 cm allowed.
    QImage image(5800, 5800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(image.save(path("Blatt.png")));
    const Scene scene = sceneFromImage(path("Blatt.png"), 10.0);
    QCOMPARE(scene.floor.size(), QSize(5800, 5800));
}

void tst_SceneFile::refusesBadPlainImages_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("pixelsPerCm");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "fehlt.png" << 4.0 << "fehlt.png“ gibt es nicht.";
    QTest::newRow("not an image") << "notiz.png" << 4.0 << "notiz.png“ ist kein lesbares Bild.";
    QTest::newRow("too small") << "klein.png" << 4.0 << "ist 9 × 9 Pixel groß";
    QTest::newRow("scale 0.4") << "gut.png" << 0.4 << "Der Maßstab 0,4 Pixel je cm";
    // Ordered comparisons with NaN are false, so a check that only asks whether the scale is below
    // or above a limit would let it pass.
    QTest::newRow("scale not a number") << "gut.png" << qQNaN() << "Pixel je cm ist unbrauchbar";
    // The scale of 20 is allowed by itself, but 200 x 100 pixels then give only 10 x 5 cm.
    QTest::newRow("absurd size in cm") << "gut.png" << 20.0 << "wäre die Fläche 10 × 5 cm groß";
}

void tst_SceneFile::refusesBadPlainImages() {
    QFETCH(QString, file);
    QFETCH(double, pixelsPerCm);
    QFETCH(QString, message);

    // All three files are written for each row, and the row picks one by name. Nothing creates
    // fehlt.png, which makes it the missing file.
    writeText(path("notiz.png"), "Einkaufen: Batterien");
    QVERIFY(patternedFloor({9, 9}).save(path("klein.png")));
    QVERIFY(patternedFloor({200, 100}).save(path("gut.png")));

    try {
        sceneFromImage(path(file), pixelsPerCm);
        QFAIL("no SceneError");
    } catch (const SceneError& error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

// Qt::transparent is black with zero alpha, so merely dropping the alpha channel would give a
// black floor. The picture has to be painted over white, while the opaque black pixel at (10, 10)
// stays black.
void tst_SceneFile::paintsTransparentFloorWhite() {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(10, 10, Qt::black);
    QVERIFY(image.save(path("durchsichtig.png")));

    const Scene scene = sceneFromImage(path("durchsichtig.png"), 2.0);
    QCOMPARE(scene.floor.pixelColor(50, 50), QColor(Qt::white));
    QCOMPARE(scene.floor.pixelColor(10, 10), QColor(Qt::black));
}

// The message is expected to name szene.png, not szene.json, so the floor is the first file whose
// writing fails. The scene must be valid otherwise, or it would be refused for its content before
// the folder mattered.
void tst_SceneFile::reportsAFolderItCannotWrite() {
    Scene scene;
    scene.floor = patternedFloor({100, 100});
    scene.start = {12.5, 12.5, 0};
    try {
        saveScene(scene, path("gibt-es-nicht/szene.json"));
        QFAIL("no SceneError");
    } catch (const SceneError& error) {
        QVERIFY2(
            error.message().contains(QStringLiteral("szene.png“ lässt sich nicht schreiben: %1.")
                                         .arg(spirit::systemErrorText(ENOENT))),
            qPrintable(error.message()));
    }
}

// Runs without a GUI application, which suffices because the tests only fill rectangles in a
// QImage. Drawing text would need fonts and with them a QGuiApplication.
QTEST_GUILESS_MAIN(tst_SceneFile)
#include "tst_scenefile.moc"
