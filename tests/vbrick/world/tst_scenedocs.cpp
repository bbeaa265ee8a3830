// docs/szenen.md, the teachers' page on scene files, says what the reader does: its example
// loads, it has a row for every entry saving writes, and every limit it states is the one the
// reader holds.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "world/SceneFile.h"
#include "world/Vehicle.h"

using namespace vbrick;

namespace {

// The example's floor, as the page describes it.
constexpr int kExampleFloorWidth = 800;
constexpr int kExampleFloorHeight = 600;

QString number(double value) {
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german.toString(value, 'g', 6);
}

QString plusMinus(double value) {
    return QStringLiteral("−%1 bis %1").arg(number(value));
}

QString page() {
    QFile file(QStringLiteral(KIWA_SCENE_DOCS));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", KIWA_SCENE_DOCS);
    return QString::fromUtf8(file.readAll());
}

// The lines of the page's section under this heading, up to the next one.
QStringList section(const QString& heading) {
    const QStringList lines = page().split(u'\n');
    const qsizetype start = lines.indexOf(QStringLiteral("## ") + heading);
    if (start < 0) return {};
    QStringList found;
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].startsWith(u"## "); ++i) {
        found << lines[i];
    }
    return found;
}

// The table rows of the page that document this entry, as "| `entry` | …".
QStringList rowsOf(const QString& entry) {
    const QString head = QStringLiteral("| `%1` |").arg(entry);
    QStringList rows;
    for (const QString& line : page().split(u'\n')) {
        if (line.startsWith(head)) rows << line;
    }
    return rows;
}

// Every entry of a saved scene by the name the page's rows give it: "start.x" within the start,
// "x1" within each wall.
void collectEntries(const QJsonObject& object, const QString& prefix, QStringList& entries) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        entries << prefix + it.key();
        if (it->isObject()) collectEntries(it->toObject(), prefix + it.key() + u'.', entries);
        if (it->isArray()) {
            for (const QJsonValue& item : it->toArray())
                collectEntries(item.toObject(), {}, entries);
        }
    }
}

}  // namespace

class tst_SceneDocs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exampleLoads();
    void everySavedEntryHasARow();
    void limitsTableFollowsTheReader();
    void statedRangesFollowTheReader_data();
    void statedRangesFollowTheReader();
};

// The example, saved beside a floor of the size the page gives it, loads as it reads.
void tst_SceneDocs::exampleLoads() {
    const QString text = page();
    const qsizetype open = text.indexOf(QStringLiteral("```json\n"));
    QVERIFY2(open >= 0, "the page has no JSON example");
    const qsizetype begin = open + 8;
    const QByteArray example = text.mid(begin, text.indexOf(u"```", begin) - begin).toUtf8();
    QVERIFY(text.contains(
        QStringLiteral("%1 × %2 Pixel").arg(kExampleFloorWidth).arg(kExampleFloorHeight)));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QJsonObject written = QJsonDocument::fromJson(example).object();
    QImage floor(kExampleFloorWidth, kExampleFloorHeight, QImage::Format_RGB32);
    floor.fill(Qt::white);
    QVERIFY(floor.save(folder.filePath(written.value(u"floor").toString()), "PNG"));
    QFile json(folder.filePath(QStringLiteral("parcours.json")));
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(example);
    json.close();

    Scene scene;
    try {
        scene = loadScene(json.fileName());
    } catch (const SceneError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QVERIFY(!scene.walls.empty());
    QVERIFY(!scene.obstacles.empty());
    const QJsonObject read =
        QJsonDocument::fromJson(sceneToJson(scene, written.value(u"floor").toString())).object();
    QCOMPARE(read, written);
}

// Each entry saving writes, and each shape, has its row in the page.
void tst_SceneDocs::everySavedEntryHasARow() {
    Scene scene;
    scene.name = QStringLiteral("Alle Angaben");
    scene.start = {30.0, 30.0, 90.0};
    scene.walls = {{{0.0, 0.0}, {10.0, 0.0}}};
    scene.obstacles = {Obstacle::rectangle({50.0, 50.0}, {10.0, 20.0}),
                       Obstacle::circle({80.0, 50.0}, 12.0)};
    const QJsonObject saved =
        QJsonDocument::fromJson(sceneToJson(scene, QStringLiteral("boden.png"))).object();
    QStringList entries;
    collectEntries(saved, {}, entries);
    entries.removeDuplicates();
    QVERIFY(entries.contains(QStringLiteral("start.heading")));
    QVERIFY(entries.contains(QStringLiteral("diameter")));
    for (const QString& entry : entries) {
        QVERIFY2(!rowsOf(entry).isEmpty(), qPrintable(entry + " has no row in the page"));
    }
    for (const QString& shape : {QStringLiteral("rectangle"), QStringLiteral("circle")}) {
        QVERIFY2(rowsOf(QStringLiteral("shape")).join(u'\n').contains(u'`' + shape + u'`'),
                 qPrintable(shape + " is not named in the row of shape"));
    }
}

// The table of limits is exactly what the reader checks; a changed limit shows the row to write.
void tst_SceneDocs::limitsTableFollowsTheReader() {
    using namespace floorlimits;
    const QStringList expected{
        QStringLiteral("| Bodenbild | %1 bis %2 Pixel je Seite |").arg(kMinPixels).arg(kMaxPixels),
        QStringLiteral("| Maßstab `pixelsPerCm` | %1 bis %2 Pixel je cm |")
            .arg(number(kMinPixelsPerCm), number(kMaxPixelsPerCm)),
        QStringLiteral("| Fläche | %1 bis %2 cm je Seite |").arg(number(kMinCm), number(kMaxCm)),
        QStringLiteral("| Koordinaten und Längen | %1 cm |").arg(plusMinus(kMaxCoordinateCm)),
        QStringLiteral("| Wände `walls` | höchstens %1 |").arg(kMaxWalls),
        QStringLiteral("| Hindernisse `obstacles` | höchstens %1 |").arg(kMaxObstacles),
        QStringLiteral("| Szenendatei | höchstens %1 MB (%2 Byte) |")
            .arg(kMaxSceneFileBytes / 1024 / 1024)
            .arg(kMaxSceneFileBytes),
        QStringLiteral("| Platz um den Start | %1 cm |").arg(number(vehicle::kBodyRadiusCm)),
    };
    QStringList rows = section(QStringLiteral("Grenzen")).filter(QRegularExpression("^\\| "));
    QCOMPARE(rows.size(), expected.size() + 1);
    rows.removeFirst();  // the table's head
    for (qsizetype i = 0; i < expected.size(); ++i) QCOMPARE(rows[i], expected[i]);
}

void tst_SceneDocs::statedRangesFollowTheReader_data() {
    using namespace floorlimits;
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("stated");
    const QString coordinate = plusMinus(kMaxCoordinateCm);
    const QString length = QStringLiteral("größer als 0 bis %1").arg(number(kMaxCoordinateCm));
    QTest::newRow("scale")
        << "pixelsPerCm"
        << QStringLiteral("%1 bis %2").arg(number(kMinPixelsPerCm), number(kMaxPixelsPerCm));
    QTest::newRow("walls") << "walls" << QStringLiteral("höchstens %1 Wände").arg(kMaxWalls);
    QTest::newRow("obstacles") << "obstacles"
                               << QStringLiteral("höchstens %1 Hindernisse").arg(kMaxObstacles);
    QTest::newRow("start's room")
        << "start.x" << QStringLiteral("mit %1 cm Platz").arg(number(vehicle::kBodyRadiusCm));
    QTest::newRow("heading") << "start.heading" << coordinate;
    for (const char* entry : {"x1", "y1", "x2", "y2", "x", "y"}) {
        QTest::newRow(entry) << entry << coordinate;
    }
    for (const char* entry : {"width", "height", "diameter"}) {
        QTest::newRow(entry) << entry << length;
    }
    // The text around the tables; no entry's row.
    QTest::newRow("room in the text")
        << QString()
        << QStringLiteral("braucht es %1 cm Platz").arg(number(vehicle::kBodyRadiusCm));
    QTest::newRow("wall's thickness")
        << QString() << QStringLiteral("%1 cm dick").arg(number(kWallThicknessCm));
}

// Where a row or the text states a limit, it is the reader's.
void tst_SceneDocs::statedRangesFollowTheReader() {
    QFETCH(QString, entry);
    QFETCH(QString, stated);
    if (entry.isEmpty()) {
        QVERIFY2(page().contains(stated), qPrintable(stated));
        return;
    }
    const QStringList rows = rowsOf(entry);
    QVERIFY2(!rows.isEmpty(), qPrintable(entry + " has no row"));
    for (const QString& row : rows) QVERIFY2(row.contains(stated), qPrintable(row));
}

QTEST_GUILESS_MAIN(tst_SceneDocs)
#include "tst_scenedocs.moc"
