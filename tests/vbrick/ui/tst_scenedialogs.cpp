#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/SceneDialogs.h"

using namespace vbrick;

// The dialogs as a user meets them: a driver types into the save dialog and answers its
// questions.
class tst_SceneDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void asksBeforeReplacingAScene_data();
    void asksBeforeReplacingAScene();
};

void tst_SceneDialogs::initTestCase() {
    // The platform's own dialogs cannot be driven from here.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_SceneDialogs::asksBeforeReplacingAScene_data() {
    QTest::addColumn<bool>("sceneExists");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("asked");
    // The path chosen, in the folder; empty for none.
    QTest::addColumn<QString>("chosen");

    QTest::newRow("new name without ending") << false << "foto" << true << false << "foto.json";
    QTest::newRow("scene's name without ending, replaced")
        << true << "foto" << true << true << "foto.json";
    QTest::newRow("scene's name without ending, kept") << true << "foto" << false << true << "";
    QTest::newRow("scene's name in full, replaced")
        << true << "foto.json" << true << true << "foto.json";
}

void tst_SceneDialogs::asksBeforeReplacingAScene() {
    QFETCH(bool, sceneExists);
    QFETCH(QString, typed);
    QFETCH(bool, replace);
    QFETCH(bool, asked);
    QFETCH(QString, chosen);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (sceneExists) {
        QFile scene(folder.filePath(QStringLiteral("foto.json")));
        QVERIFY(scene.open(QIODevice::WriteOnly));
    }

    // The first save dialog gets the name and is accepted; one that comes back is cancelled.
    // Each step is queued, so that the driver keeps running while a dialog waits for an answer.
    int fileDialogs = 0;
    bool questioned = false;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("driven").toBool()) return;
        modal->setProperty("driven", true);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questioned = true;
            QAbstractButton* answer = box->button(replace ? QMessageBox::Yes : QMessageBox::No);
            QMetaObject::invokeMethod(answer, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (++fileDialogs == 1) {
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                    ->setText(folder.filePath(typed));
                QMetaObject::invokeMethod(static_cast<QDialog*>(dialog), &QDialog::accept,
                                          Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(static_cast<QDialog*>(dialog), &QDialog::reject,
                                          Qt::QueuedConnection);
            }
        }
    });
    driver.start(20);

    const std::optional<QString> path = askSceneToSave(nullptr, QStringLiteral("Szene"));
    QCOMPARE(questioned, asked);
    QCOMPARE(path.value_or(QString()), chosen.isEmpty() ? chosen : folder.filePath(chosen));
}

QTEST_MAIN(tst_SceneDialogs)
#include "tst_scenedialogs.moc"
