#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <memory>

#include "sim/Simulation.h"
#include "ui/BrickWindow.h"
#include "world/BuiltInScenes.h"

using namespace vbrick;

// Runs on a real X display: offscreen, every window that opens is made active.
class tst_BrickWindowFocus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensBesideWithoutTakingTheFocus_data();
    void opensBesideWithoutTakingTheFocus();
    void comesToTheFrontWhenAsked();

private:
    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<QLineEdit> mainWindow_;
    std::unique_ptr<BrickWindow> window_;
};

void tst_BrickWindowFocus::init() {
    simulation_ = std::make_unique<Simulation>(loadBuiltInScene(BuiltInScene::Arena), 5);
    mainWindow_ = std::make_unique<QLineEdit>();
    window_ = std::make_unique<BrickWindow>(*simulation_);
}

void tst_BrickWindowFocus::cleanup() {
    window_.reset();
    mainWindow_.reset();
    simulation_.reset();
}

void tst_BrickWindowFocus::opensBesideWithoutTakingTheFocus_data() {
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QString>("side");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("room on the right") << QRect(screen.left(), 40, 200, 300) << "right";
    QTest::newRow("room only on the left") << QRect(screen.right() - 199, 40, 200, 300) << "left";
    QTest::newRow("no room on either side")
        << QRect(screen.left(), 40, screen.width(), 300) << "over";
}

void tst_BrickWindowFocus::opensBesideWithoutTakingTheFocus() {
    QFETCH(QRect, mainFrame);
    QFETCH(QString, side);
    mainWindow_->setGeometry(mainFrame);
    mainWindow_->show();
    mainWindow_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow_.get()));
    QVERIFY(mainWindow_->hasFocus());

    window_->showBeside(mainWindow_->frameGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::processEvents();

    QCOMPARE(QApplication::activeWindow(), mainWindow_.get());
    QVERIFY(mainWindow_->hasFocus());
    const QRect frame = window_->frameGeometry();
    const QRect screen = mainWindow_->screen()->availableGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    if (side == "right") QVERIFY(frame.left() > mainFrame.right());
    if (side == "left") QVERIFY(frame.right() < mainFrame.left());
    if (side == "over") QCOMPARE(frame.right(), screen.right());
}

void tst_BrickWindowFocus::comesToTheFrontWhenAsked() {
    mainWindow_->show();
    mainWindow_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow_.get()));
    window_->showBeside(mainWindow_->frameGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->bringToFront();
    QTRY_COMPARE(QApplication::activeWindow(), window_.get());
}

QTEST_MAIN(tst_BrickWindowFocus)
#include "tst_brickwindowfocus.moc"
