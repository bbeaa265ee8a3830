// The brick window remembers the scene files opened or saved in it and offers them again in the
// choice of scene of the next window, newest first; files gone from the disk are dropped.
#include <QComboBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "sim/Simulation.h"
#include "ui/BrickWindow.h"
#include "ui/RememberedScenes.h"
#include "ui/Warning.h"
#include "world/BuiltInScenes.h"
#include "world/SceneFile.h"

using namespace vbrick;

class tst_RememberedScenes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openedSceneIsOfferedInTheNextWindow();
    void savedSceneIsRemembered();
    void vanishedFileIsDropped();
    void newestFirstAndNoMoreThanTheMost();

private:
    // A window as the next start opens it, on a brick in the arena.
    BrickWindow& nextWindow();
    // A scene file of the arena in the test's folder.
    QString sceneFile(const QString& name) const;
    // The scene files the window's choice offers, top to bottom.
    QStringList offered() const;

    QTemporaryDir folder_;
    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<BrickWindow> window_;
    QStringList warnings_;
};

void tst_RememberedScenes::initTestCase() {
    // The user's own settings stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(
        QSettings(QStringLiteral("kiwa"), QStringLiteral("kiwa"))
            .fileName()
            .startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    QVERIFY(folder_.isValid());
}

void tst_RememberedScenes::init() {
    QSettings(QStringLiteral("kiwa"), QStringLiteral("kiwa")).clear();
    warnings_.clear();
    Warning::redirect([this](const QString& text) { warnings_ << text; });
}

void tst_RememberedScenes::cleanup() {
    QVERIFY(warnings_.isEmpty());
    Warning::redirect({});
    window_.reset();
    simulation_.reset();
}

BrickWindow& tst_RememberedScenes::nextWindow() {
    window_.reset();
    simulation_ = std::make_unique<Simulation>(loadBuiltInScene(BuiltInScene::Arena), 1);
    window_ = std::make_unique<BrickWindow>(*simulation_);
    return *window_;
}

QString tst_RememberedScenes::sceneFile(const QString& name) const {
    const QString path = folder_.filePath(name);
    saveScene(loadBuiltInScene(BuiltInScene::Arena), path);
    return path;
}

QStringList tst_RememberedScenes::offered() const {
    auto* choice = window_->findChild<QComboBox*>(QStringLiteral("sceneChoice"));
    QStringList files;
    for (int i = 0; i < choice->count(); ++i) {
        const QString tip = choice->itemData(i, Qt::ToolTipRole).toString();
        if (tip.endsWith(QStringLiteral(".json"))) files << tip;
    }
    return files;
}

// The next window starts in the arena with the file one entry away; choosing it loads it.
void tst_RememberedScenes::openedSceneIsOfferedInTheNextWindow() {
    Scene parcours = loadBuiltInScene(BuiltInScene::Arena);
    parcours.name = QStringLiteral("Parcours");
    parcours.start.heading = 90.0;
    const QString path = folder_.filePath(QStringLiteral("parcours.json"));
    saveScene(parcours, path);
    QVERIFY(nextWindow().openScene(path));

    nextWindow();
    QCOMPARE(offered(), QStringList{path});
    auto* choice = window_->findChild<QComboBox*>(QStringLiteral("sceneChoice"));
    QCOMPARE(choice->currentText(), builtInSceneName(BuiltInScene::Arena));
    QCOMPARE(simulation_->world().scene().name, builtInSceneName(BuiltInScene::Arena));

    const int entry = choice->findText(QStringLiteral("parcours.json"));
    QVERIFY(entry > 0);
    choice->setCurrentIndex(entry - 1);
    QTest::keyClick(choice, Qt::Key_Down);
    QCOMPARE(simulation_->world().scene().name, parcours.name);
    QCOMPARE(simulation_->world().pose(), parcours.start);
}

void tst_RememberedScenes::savedSceneIsRemembered() {
    const QString path = folder_.filePath(QStringLiteral("gespeichert.json"));
    QVERIFY(nextWindow().saveScene(path));
    QCOMPARE(RememberedScenes::files(), QStringList{path});
    nextWindow();
    QCOMPARE(offered(), QStringList{path});
}

// A file deleted since is neither offered nor kept in the settings.
void tst_RememberedScenes::vanishedFileIsDropped() {
    const QString kept = sceneFile(QStringLiteral("bleibt.json"));
    const QString gone = sceneFile(QStringLiteral("geloescht.json"));
    QVERIFY(nextWindow().openScene(kept));
    QVERIFY(window_->openScene(gone));
    QCOMPARE(RememberedScenes::files(), (QStringList{gone, kept}));

    QVERIFY(QFile::remove(gone));
    nextWindow();
    QCOMPARE(offered(), QStringList{kept});
    QCOMPARE(QSettings(QStringLiteral("kiwa"), QStringLiteral("kiwa"))
                 .value(QStringLiteral("brickWindow/sceneFiles"))
                 .toStringList(),
             QStringList{kept});
}

// Opened again, a file moves to the top; the oldest beyond the most fall out.
void tst_RememberedScenes::newestFirstAndNoMoreThanTheMost() {
    QStringList files;
    for (int i = 0; i <= RememberedScenes::kMost; ++i) {
        files << sceneFile(QStringLiteral("szene-%1.json").arg(i));
        RememberedScenes::remember(files.last());
    }
    RememberedScenes::remember(files[2]);

    QStringList newestFirst{files[2]};
    for (qsizetype i = files.size() - 1; newestFirst.size() < RememberedScenes::kMost; --i) {
        if (i != 2) newestFirst << files[i];
    }
    QVERIFY(!newestFirst.contains(files[0]));
    QCOMPARE(RememberedScenes::files(), newestFirst);
    nextWindow();
    QCOMPARE(offered(), newestFirst);
}

QTEST_MAIN(tst_RememberedScenes)
#include "tst_rememberedscenes.moc"
