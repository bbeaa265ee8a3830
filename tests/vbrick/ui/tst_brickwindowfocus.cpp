#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>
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
    void comingToTheFrontLeavesTheFocus();

private:
    void showMainWindow(const QRect& frame);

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

void tst_BrickWindowFocus::showMainWindow(const QRect& frame) {
    mainWindow_->setGeometry(frame);
    mainWindow_->show();
    mainWindow_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow_.get()));
    QVERIFY(mainWindow_->hasFocus());
}

void tst_BrickWindowFocus::opensBesideWithoutTakingTheFocus_data() {
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("wide");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("wide room on the right")
        << QRect(screen.left(), 40, 200, 300) << "right" << true;
    QTest::newRow("narrow room on the right")
        << QRect(screen.left(), 40, screen.width() - 320, 300) << "right" << false;
    QTest::newRow("room only on the left")
        << QRect(screen.right() - 199, 40, 200, 300) << "left" << true;
    QTest::newRow("no room on either side")
        << QRect(screen.left(), 40, screen.width(), 300) << "over" << false;
}

// The main window stands for the host's controls here.
void tst_BrickWindowFocus::opensBesideWithoutTakingTheFocus() {
    QFETCH(QRect, mainFrame);
    QFETCH(QString, side);
    QFETCH(bool, wide);
    showMainWindow(mainFrame);

    window_->showBeside(*mainWindow_, mainWindow_->frameGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::processEvents();

    QCOMPARE(QApplication::activeWindow(), mainWindow_.get());
    QVERIFY(mainWindow_->hasFocus());
    QCOMPARE(window_->isWide(), wide);
    const QRect frame = window_->frameGeometry();
    const QRect screen = mainWindow_->screen()->availableGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    if (side == "right") QVERIFY(frame.left() > mainFrame.right());
    if (side == "left") QVERIFY(frame.right() < mainFrame.left());
    // At the screen's edge, but for the frame a window manager would have put around it.
    if (side == "over")
        QVERIFY(frame.right() <= screen.right() && frame.right() > screen.right() - 8);
    // Only a window beside the host is kept above it.
    const QWindow* keptAbove = side == "over" ? nullptr : mainWindow_->windowHandle();
    QCOMPARE(window_->windowHandle()->transientParent(), keptAbove);
}

// A click on the brick face brings the closed window back without taking the focus from the
// main window.
void tst_BrickWindowFocus::comingToTheFrontLeavesTheFocus() {
    showMainWindow(QRect(0, 40, 200, 300));
    window_->showBeside(*mainWindow_, mainWindow_->frameGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->hide();
    window_->bringToFront();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::processEvents();

    QCOMPARE(QApplication::activeWindow(), mainWindow_.get());
    QCOMPARE(QApplication::focusWidget(), mainWindow_.get());
    QVERIFY(window_->isVisible());
    // It takes the focus like any window when asked, so its controls and keys work.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

QTEST_MAIN(tst_BrickWindowFocus)
#include "tst_brickwindowfocus.moc"
