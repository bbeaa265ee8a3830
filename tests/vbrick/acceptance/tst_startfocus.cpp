// Kiwa started with the virtual brick found beside it: the brick window opens next to Kiwa's
// window, and "Verbindung?" keeps the keyboard focus.
#include <QtTest>

#include "KiwaTestMain.h"
#include "Unit1.h"
#include "ole/Apartment.h"

class tst_StartFocus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void connectionButtonKeepsTheFocus() {
        OleApartment apartment;
        TForm1 form;
        TOleControl::createWindowHandles(&form);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* brickWindow = nullptr;
        QTRY_VERIFY((brickWindow = findBrickWindow()) != nullptr);
        QTest::qWait(300);
        QVERIFY(form.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), form.Button1);
    }

private:
    static QWidget* findBrickWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() &&
                window->windowTitle() == QStringLiteral("Virtueller Baustein")) {
                return window;
            }
        }
        return nullptr;
    }
};

KIWA_TEST_MAIN(tst_StartFocus)
#include "tst_startfocus.moc"
