/*
 * Turns scene files and floor images into checked Scene objects and writes scenes back to disk.
 * Loading hands the file's text to sceneFromJson, where an EntryReader fetches the entries by name
 * and a callback supplies the floor; loadFloor and floorFromDevice both check the scale first and
 * then share decodeFloor. A failed check ends in fail(), which throws SceneError with a German
 * message, so a caller gets a complete scene or an exception. Saving applies the same start check
 * as loading, picks a name for the floor image, writes both files in full and only then commits
 * them, the floor first.
 */
#include "world/SceneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "SystemError.h"
#include "world/Collision.h"
#include "world/ObstacleShapes.h"
#include "world/Vehicle.h"

namespace vbrick {

namespace {

QString quoted(const QString& path) {
    return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path));
}

// Formats a number for messages with a decimal comma and up to six significant digits: 0.5 becomes
// "0,5" and 1200 stays "1200", without a thousands dot. The locale is built on the first call and
// kept.
QString number(double value) {
    static const QLocale german = [] {
        QLocale locale(QLocale::German, QLocale::Germany);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    return german.toString(value, 'g', 6);
}

[[noreturn]] void fail(const QString& message) {
    throw SceneError(message);
}

void checkExists(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) fail(QStringLiteral("Die Datei %1 gibt es nicht.").arg(quoted(path)));
    // A pipe or a device would hang the reader or never end.
    if (!info.isFile()) {
        fail(QStringLiteral("%1 ist keine gewöhnliche Datei.").arg(quoted(path)));
    }
}

// Scenes are passed around: the floor they name lies in their own folder, not elsewhere on the
// machine.
QString floorBesideScene(const QFileInfo& scene, const QString& floorName) {
    // Only a whole ".." segment counts, so "a..b.png" and "images/floor.png" pass, while
    // "images/../floor.png" is refused although it would end up in the scene's folder. Converting
    // the separators first makes "..\floor.png" split the same way on Windows.
    const bool leaves = QDir::isAbsolutePath(floorName) ||
                        QDir::fromNativeSeparators(floorName).split(u'/').contains(u"..");
    if (leaves) {
        fail(QStringLiteral("Das Bodenbild %1 der Szenendatei %2 muss im Ordner der Szenendatei "
                            "liegen.")
                 .arg(quoted(floorName), quoted(scene.filePath())));
    }
    return scene.dir().filePath(floorName);
}

void checkScale(double pixelsPerCm) {
    using namespace floorlimits;
    // Asking whether the scale is inside the range, rather than outside it, also refuses NaN, for
    // which both comparisons are false.
    if (pixelsPerCm >= kMinPixelsPerCm && pixelsPerCm <= kMaxPixelsPerCm) return;
    fail(QStringLiteral("Der Maßstab %1 Pixel je cm ist unbrauchbar; erlaubt sind %2 bis %3 "
                        "Pixel je cm.")
             .arg(number(pixelsPerCm), number(kMinPixelsPerCm), number(kMaxPixelsPerCm)));
}

void checkPixels(const QString& path, QSize size) {
    using namespace floorlimits;
    const auto fits = [](int side) { return side >= kMinPixels && side <= kMaxPixels; };
    if (fits(size.width()) && fits(size.height())) return;
    fail(
        QStringLiteral("Das Bild %1 ist %2 × %3 Pixel groß; erlaubt sind %4 bis %5 Pixel je Seite.")
            .arg(quoted(path))
            .arg(size.width())
            .arg(size.height())
            .arg(kMinPixels)
            .arg(kMaxPixels));
}

// Divides by the scale, so checkScale must have passed before. An image of 800 × 600 pixels at 4
// pixels per cm covers 200 × 150 cm and fits; at 1 pixel per cm its width of 800 cm is over the
// limit.
void checkExtent(QSize pixels, double pixelsPerCm) {
    using namespace floorlimits;
    const QSizeF cm = QSizeF(pixels) / pixelsPerCm;
    // A scale worked out from a width the user gave lands a rounding error off the limit.
    constexpr double kRounding = 1e-9;
    const auto fits = [](double side) {
        return side >= kMinCm - kRounding && side <= kMaxCm + kRounding;
    };
    if (fits(cm.width()) && fits(cm.height())) return;
    fail(QStringLiteral("Mit dem Maßstab %1 Pixel je cm wäre die Fläche %2 × %3 cm groß; erlaubt "
                        "sind %4 bis %5 cm je Seite.")
             .arg(number(pixelsPerCm), number(cm.width()), number(cm.height()), number(kMinCm),
                  number(kMaxCm)));
}

// Transparent parts of a floor are white paper, so every pixel has a colour to reflect.
QImage opaque(const QImage& image) {
    // Both ways out give Format_RGB32, so the rest of the program meets one pixel layout whatever
    // the file held.
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage result(image.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents; without the fill, transparent parts would show whatever
    // was in memory instead of white.
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

[[noreturn]] void notAnImage(const QString& path) {
    fail(QStringLiteral("Die Datei %1 ist kein lesbares Bild.").arg(quoted(path)));
}

// Checks the image's size before decoding it, so that a huge image is refused without being read.
QImage decodeFloor(QImageReader& reader, const QString& name, double pixelsPerCm) {
    // Qt refuses to decode large images by default; the floor's own limit is the one that holds.
    constexpr int kLargestFloorMiB = static_cast<int>(qint64{floorlimits::kMaxPixels} *
                                                      floorlimits::kMaxPixels * 4 / 1024 / 1024) +
                                     1;
    // The limit belongs to the whole process, not to this reader, so one already large enough is
    // left as it is. At 4 bytes per pixel, 8000 × 8000 pixels take 244.1 MiB; the division cuts
    // that to 244 and the added 1 makes it 245.
    if (QImageReader::allocationLimit() < kLargestFloorMiB) {
        QImageReader::setAllocationLimit(kLargestFloorMiB);
    }
    // Some formats give no size before decoding; those skip this check and are caught by the one
    // after reading.
    if (reader.size().isValid()) checkPixels(name, reader.size());
    const QImage image = reader.read();
    if (image.isNull()) notAnImage(name);
    // Checked again on the decoded image, since the size announced beforehand may have been
    // missing or different.
    checkPixels(name, image.size());
    checkExtent(image.size(), pixelsPerCm);
    return opaque(image);
}

// The floor reader loadScene passes to sceneFromJson, also used directly by sceneFromImage. The
// scale comes first, so a bad one is reported before the file is touched.
QImage loadFloor(const QString& path, double pixelsPerCm) {
    checkScale(pixelsPerCm);
    checkExists(path);
    QImageReader reader(path);
    return decodeFloor(reader, path, pixelsPerCm);
}

// Reads the entries of one scene file; names a missing or wrong entry by its path in the file.
class EntryReader {
public:
    explicit EntryReader(const QString& path) : path_(path) {}

    [[noreturn]] void invalid(const QString& entry) const {
        fail(QStringLiteral("Die Szenendatei %1 ist fehlerhaft: Die Angabe „%2“ fehlt oder ist "
                            "ungültig.")
                 .arg(quoted(path_), entry));
    }
    // A missing key yields an undefined value, so it fails the type test just as a string such as
    // "35" does. The prefix only serves the message: "walls[3]." and "x1" name the entry
    // "walls[3].x1". The limit holds in both directions and for whatever is read here, headings
    // and the scale included.
    double number(const QJsonObject& object, const QString& prefix, const QString& key) const {
        const QJsonValue value = object.value(key);
        if (!value.isDouble()) invalid(prefix + key);
        const double number = value.toDouble();
        if (std::abs(number) > floorlimits::kMaxCoordinateCm) {
            // The qualified name is needed to reach the formatting function, which this method and
            // the local variable of the same name both hide.
            fail(QStringLiteral("Die Szenendatei %1 ist fehlerhaft: „%2“ ist %3; erlaubt sind "
                                "höchstens %4.")
                     .arg(quoted(path_), prefix + key, vbrick::number(number),
                          vbrick::number(floorlimits::kMaxCoordinateCm)));
        }
        return number;
    }
    // For measures, where zero makes no sense: it and negative values are reported as invalid, and
    // number() has already applied the upper limit.
    double length(const QJsonObject& object, const QString& prefix, const QString& key) const {
        const double value = number(object, prefix, key);
        if (!(value > 0.0)) invalid(prefix + key);
        return value;
    }
    QString text(const QJsonObject& object, const QString& key) const {
        const QJsonValue value = object.value(key);
        if (!value.isString() || value.toString().isEmpty()) invalid(key);
        return value.toString();
    }
    QJsonObject object(const QJsonValue& value, const QString& entry) const {
        if (!value.isObject()) invalid(entry);
        return value.toObject();
    }
    // A list that may be left out, of at most `most` things called `what`.
    QJsonArray list(const QJsonObject& object, const QString& key, const QString& what,
                    int most) const {
        const QJsonValue value = object.value(key);
        // Only an absent key counts as left out. An explicit null is a value that is no array and
        // is refused below.
        if (value.isUndefined()) return {};
        if (!value.isArray()) invalid(key);
        const QJsonArray list = value.toArray();
        if (list.size() > most) {
            fail(QStringLiteral("Die Szenendatei %1 hat %2 %3; erlaubt sind höchstens %4.")
                     .arg(quoted(path_))
                     .arg(list.size())
                     .arg(what)
                     .arg(most));
        }
        return list;
    }

private:
    QString path_;
};

// A vehicle placed off the floor or inside something could never move; such a scene is neither
// read nor written, so that a saved scene always opens again. where names the scene's file.
void checkStart(const Scene& scene, const QString& where) {
    // The rectangle includes its edges. On a floor of 200 × 150 cm, x = -5 fails here, whereas x =
    // 5 passes and is left to the overlap test, as the body reaches 9 cm around its centre. This
    // order gives each case its own message.
    if (!QRectF(QPointF(), scene.sizeCm()).contains(scene.start.position())) {
        fail(QStringLiteral("Die Startposition %1 liegt nicht auf der Fläche.").arg(where));
    }
    if (bodyOverlaps(scene, scene.start.position())) {
        fail(QStringLiteral("Die Startposition %1 liegt in einer Wand, einem Hindernis oder am "
                            "Rand der Fläche; das Fahrzeug braucht dort %2 cm Platz rundum.")
                 .arg(where, number(vehicle::kBodyRadiusCm)));
    }
}

Pose readStart(const EntryReader& reader, const QJsonObject& root) {
    // Unlike the lists, the start is required: an absent one is undefined and so refused as no
    // object.
    const QJsonObject start = reader.object(root.value(u"start"), QStringLiteral("start"));
    const QString prefix = QStringLiteral("start.");
    // The range check sees the heading as written, before it is normalized: 450 is accepted, 1300
    // is not.
    return {reader.number(start, prefix, QStringLiteral("x")),
            reader.number(start, prefix, QStringLiteral("y")),
            normalizedDegrees(reader.number(start, prefix, QStringLiteral("heading")))};
}

std::vector<Wall> readWalls(const EntryReader& reader, const QJsonObject& root) {
    std::vector<Wall> walls;
    const QJsonArray list =
        reader.list(root, QStringLiteral("walls"), QStringLiteral("Wände"), floorlimits::kMaxWalls);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString prefix = QStringLiteral("walls[%1].").arg(i);
        // Dropping the prefix's last dot names the entry itself, "walls[3]", when it is no object
        // at all.
        const QJsonObject wall = reader.object(list[i], prefix.chopped(1));
        walls.push_back({{reader.number(wall, prefix, QStringLiteral("x1")),
                          reader.number(wall, prefix, QStringLiteral("y1"))},
                         {reader.number(wall, prefix, QStringLiteral("x2")),
                          reader.number(wall, prefix, QStringLiteral("y2"))}});
    }
    return walls;
}

std::vector<Obstacle> readObstacles(const EntryReader& reader, const QJsonObject& root) {
    std::vector<Obstacle> obstacles;
    const QJsonArray list = reader.list(root, QStringLiteral("obstacles"),
                                        QStringLiteral("Hindernisse"), floorlimits::kMaxObstacles);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString prefix = QStringLiteral("obstacles[%1].").arg(i);
        const QJsonObject entry = reader.object(list[i], prefix.chopped(1));
        const QPointF centre(reader.number(entry, prefix, QStringLiteral("x")),
                             reader.number(entry, prefix, QStringLiteral("y")));
        // A shape that is missing or not a string becomes an empty name here, so the lookup alone
        // decides whether the entry is usable.
        const ObstacleKind* kind = obstacleKindNamed(entry.value(u"shape").toString());
        if (!kind) reader.invalid(prefix + QStringLiteral("shape"));
        // The kind's table says which keys to read and in which order. A circle with only a
        // diameter of 14 fills the first place and passes (14, 0) to fittedSize. There is room for
        // two, so no kind may have more measures than that.
        double sides[2] = {};
        for (std::size_t m = 0; m < kind->measures.size(); ++m) {
            sides[m] = reader.length(entry, prefix, QString::fromLatin1(kind->measures[m].key));
        }
        obstacles.push_back(
            {kind->shape, centre, fittedSize(kind->shape, QSizeF(sides[0], sides[1]))});
    }
    return obstacles;
}

// The counterpart of readObstacles: it takes keys and their order from the same table, so the
// first measure is written from the width and a second one from the height. A circle's diameter is
// therefore its width.
QJsonObject toJson(const Obstacle& obstacle) {
    const ObstacleKind& kind = obstacleKind(obstacle.shape);
    QJsonObject json{{"x", obstacle.centre.x()}, {"y", obstacle.centre.y()}, {"shape", kind.name}};
    const double sides[2] = {obstacle.size.width(), obstacle.size.height()};
    for (std::size_t m = 0; m < kind.measures.size(); ++m) {
        json.insert(QLatin1StringView(kind.measures[m].key), sides[m]);
    }
    return json;
}

// Runs on the size on disk before reading and again on the bytes in hand. Exactly 2097152 bytes
// are still allowed.
void checkSceneSize(const QString& jsonPath, qint64 bytes) {
    using floorlimits::kMaxSceneFileBytes;
    if (bytes <= kMaxSceneFileBytes) return;
    fail(QStringLiteral("Die Szenendatei %1 ist %2 Byte groß; erlaubt sind höchstens %3 MB (%4 "
                        "Byte).")
             .arg(quoted(jsonPath))
             .arg(bytes)
             .arg(kMaxSceneFileBytes / 1024 / 1024)
             .arg(kMaxSceneFileBytes));
}

// errorNumber is errno right after the failing call, 0 when the call left none.
[[noreturn]] void cannotWrite(const QString& path, int errorNumber) {
    const QString message =
        QStringLiteral("Die Datei %1 lässt sich nicht schreiben").arg(quoted(path));
    if (errorNumber == 0) fail(message + u'.');
    fail(QStringLiteral("%1: %2.").arg(message, spirit::systemErrorText(errorNumber)));
}

// Writes all of a file beside the one it is to replace; nothing is replaced until commit().
template <typename Write>
void writeInFull(QSaveFile& file, Write write) {
    // Library calls do not reset errno when they succeed, so an old value would otherwise turn up
    // as the reason for this failure.
    errno = 0;
    // Flushing pushes buffered data out now, so that a full disk shows before either file is
    // committed. On failure the exception destroys the QSaveFile uncommitted, which discards its
    // temporary file.
    if (file.open(QIODevice::WriteOnly) && write(file) && file.flush()) return;
    cannotWrite(file.fileName(), errno);
}

void commit(QSaveFile& file) {
    errno = 0;
    if (!file.commit()) cannotWrite(file.fileName(), errno);
}

// The n-th name saveScene tries for the floor of the scene file named base.json.
QString floorCandidate(const QString& base, int n) {
    return n == 1 ? base + QStringLiteral(".png") : QStringLiteral("%1-%2.png").arg(base).arg(n);
}

// The floor named by the scene file that saving replaces, empty when there is none. Its picture
// goes with it, if floorNameFor would have given it that name.
QString floorOfReplacedScene(const QFileInfo& json) {
    QFile file(json.filePath());
    // A missing or unreadable file is no error here: it means there is no old floor to replace.
    // The file test comes first, so a pipe is never opened.
    if (!json.isFile() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.read(floorlimits::kMaxSceneFileBytes);
    // Text that is broken or no object falls through to an empty string, which matches no
    // candidate, so saving over such a file takes a free name.
    return QJsonDocument::fromJson(text).object().value(u"floor").toString();
}

// A name anything already has is not the floor's to take, a dangling link's included.
bool taken(const QFileInfo& file) {
    return file.exists() || file.isSymLink();
}

QString floorNameFor(const QFileInfo& json) {
    const QString replaced = floorOfReplacedScene(json);
    for (int n = 1;; ++n) {
        const QString name = floorCandidate(json.completeBaseName(), n);
        // A scene saved as "x.png" keeps its floor elsewhere.
        if (name == json.fileName()) continue;
        // The lowest usable number wins. If "arena.png" belongs to something else and the old
        // scene names "arena-2.png", that one is reused. An old floor called "photo.png" is never
        // a candidate and stays untouched.
        if (name == replaced || !taken(QFileInfo(json.dir().filePath(name)))) return name;
    }
}

}  // namespace

Scene loadScene(const QString& jsonPath) {
    checkExists(jsonPath);
    checkSceneSize(jsonPath, QFileInfo(jsonPath).size());
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Die Datei %1 lässt sich nicht lesen.").arg(quoted(jsonPath)));
    }
    // A file that grows after the check is read only one byte past the limit.
    return sceneFromJson(file.read(floorlimits::kMaxSceneFileBytes + 1), jsonPath, loadFloor);
}

Scene sceneFromJson(const QByteArray& json, const QString& jsonPath, const FloorReader& readFloor) {
    // Covers callers that bring their own bytes, and catches the one extra byte loadScene reads
    // from a file that has grown.
    checkSceneSize(jsonPath, json.size());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Valid JSON whose top level is an array is refused too; the parser has no error position for
    // it, so the message gives 0.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        fail(QStringLiteral("Die Szenendatei %1 ist beschädigt (Fehler bei Zeichen %2).")
                 .arg(quoted(jsonPath))
                 .arg(error.error != QJsonParseError::NoError ? error.offset : 0));
    }
    const QJsonObject root = document.object();
    const EntryReader reader(jsonPath);
    const QFileInfo info(jsonPath);

    Scene scene;
    // The name is the one entry whose wrong type is tolerated: anything but a string gives way to
    // the file's base name.
    scene.name = root.value(u"name").toString(info.completeBaseName());
    scene.pixelsPerCm = reader.number(root, {}, QStringLiteral("pixelsPerCm"));
    // So far the scale is only known to be a number within the coordinate limit. Checking it
    // against the scale limits is left to readFloor, as loadFloor and floorFromDevice do.
    scene.floor = readFloor(floorBesideScene(info, reader.text(root, QStringLiteral("floor"))),
                            scene.pixelsPerCm);
    scene.start = readStart(reader, root);
    scene.walls = readWalls(reader, root);
    scene.obstacles = readObstacles(reader, root);
    // Must come last: it compares the start with the floor, walls and obstacles filled in above.
    checkStart(scene, QStringLiteral("in der Szenendatei %1").arg(quoted(jsonPath)));
    return scene;
}

QImage floorFromDevice(QIODevice& device, const QString& name, double pixelsPerCm) {
    checkScale(pixelsPerCm);
    QImageReader reader(&device);
    return decodeFloor(reader, name, pixelsPerCm);
}

QByteArray sceneToJson(const Scene& scene, const QString& floorName) {
    QJsonArray walls;
    for (const Wall& wall : scene.walls) {
        walls.append(QJsonObject{{"x1", wall.from.x()},
                                 {"y1", wall.from.y()},
                                 {"x2", wall.to.x()},
                                 {"y2", wall.to.y()}});
    }
    QJsonArray obstacles;
    for (const Obstacle& obstacle : scene.obstacles) obstacles.append(toJson(obstacle));
    // QJsonObject keeps its keys sorted, so the order here is not the order in the file.
    const QJsonObject root{
        {"name", scene.name},
        {"floor", floorName},
        {"pixelsPerCm", scene.pixelsPerCm},
        {"start",
         QJsonObject{{"x", scene.start.x}, {"y", scene.start.y}, {"heading", scene.start.heading}}},
        {"walls", walls},
        {"obstacles", obstacles}};
    return QJsonDocument(root).toJson();
}

void saveScene(const Scene& scene, const QString& jsonPath) {
    // Comes before any file is opened, so a refused scene leaves the disk as it was.
    checkStart(scene, QStringLiteral("der Szene für %1").arg(quoted(jsonPath)));
    const QFileInfo info(jsonPath);
    // Has to run before the commits, because it reads the scene file about to be replaced, and
    // before the JSON is built, because that names the floor.
    const QString floorName = floorNameFor(info);
    const QByteArray json = sceneToJson(scene, floorName);
    QSaveFile floor(info.dir().filePath(floorName));
    QSaveFile sceneFile(jsonPath);
    writeInFull(floor, [&](QIODevice& device) { return scene.floor.save(&device, "PNG"); });
    // A short write returns fewer bytes than asked for and -1 means an error; both count as
    // failure.
    writeInFull(sceneFile, [&](QIODevice& device) { return device.write(json) == json.size(); });
    // The floor goes first, so the new JSON never takes its place ahead of the image it names. If
    // this commit fails, neither file has been replaced.
    commit(floor);
    commit(sceneFile);
}

Scene sceneFromImage(const QString& imagePath, double pixelsPerCm) {
    Scene scene;
    scene.name = QFileInfo(imagePath).completeBaseName();
    scene.pixelsPerCm = pixelsPerCm;
    scene.floor = loadFloor(imagePath, pixelsPerCm);
    const QSizeF size = scene.sizeCm();
    // No start check is needed: a side is at least 25 cm, so the middle is 12.5 cm or more from
    // each edge, beyond the body's 9 cm, and there is nothing else to hit.
    scene.start = {size.width() / 2.0, size.height() / 2.0, 0.0};
    return scene;
}

QSize floorImageSize(const QString& imagePath) {
    checkExists(imagePath);
    QImageReader reader(imagePath);
    QSize size = reader.size();
    // A format that does not tell its size before decoding is decoded.
    if (!size.isValid()) size = reader.read().size();
    if (!size.isValid()) notAnImage(imagePath);
    checkPixels(imagePath, size);
    return size;
}

FloorWidths allowedFloorWidths(QSize pixels) {
    using namespace floorlimits;
    const double width = pixels.width();
    // The width is a double, so this is no integer division, which would give 0 for 800 × 600
    // pixels. Both sides must be positive, as they end up as divisors.
    const double heightPerWidth = pixels.height() / width;
    // Each limit is turned into one on the width, and the tightest wins. For 800 × 600 pixels the
    // ratio is 0.75: the minimum is the largest of 25, 33.3 and 16, the maximum the smallest of
    // 600, 800 and 1600, so 33.3 to 600 cm. For 8000 × 10 pixels the height asks for 20000 cm, far
    // above 600, and no width is left.
    return {std::max({kMinCm, kMinCm / heightPerWidth, width / kMaxPixelsPerCm}),
            std::min({kMaxCm, kMaxCm / heightPerWidth, width / kMinPixelsPerCm})};
}

}  // namespace vbrick
