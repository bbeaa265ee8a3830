// Locked and unlocked look the same, pixel for pixel, apart from the connection button: the
// containers block input without greying anything. Runs on a real X display.
#include <QScreen>

#include "FormFixture.h"

class tst_LockedLook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void containersLookTheSameLockedAndUnlocked();
};

namespace {
// Grabs what the display shows, not what the widgets would paint; pending events are handled first
// so that outstanding repaints are sent. RGB32 drops the alpha channel, leaving only colours to
// compare.
QImage screenshot(TForm1& form, const QString& name) {
    QApplication::processEvents();
    const QImage image =
        form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    image.save(QStringLiteral("%1/%2.png").arg(QString::fromLatin1(KIWA_SCREENSHOT_DIR), name));
    return image;
}

QRect inWindow(QWidget* control, TForm1& form) {
    return QRect(control->mapTo(&form, QPoint(0, 0)), control->size());
}
}  // namespace

void tst_LockedLook::containersLookTheSameLockedAndUnlocked() {
    FormFixture fixture;
    TForm1& form = fixture.form();
    // Processing events does not wait for the display to show the result, hence the pause before
    // each grab.
    QTest::qWait(200);
    const QImage locked = screenshot(form, QStringLiteral("kiwa-locked"));
    fixture.unlock();
    form.Button1->clearFocus();
    QTest::qWait(200);
    const QImage unlocked = screenshot(form, QStringLiteral("kiwa-unlocked"));
    QCOMPARE(locked.size(), unlocked.size());
    for (QWidget* container :
         {static_cast<QWidget*>(form.Panel1), static_cast<QWidget*>(form.Panel2),
          static_cast<QWidget*>(form.GroupBox1)}) {
        const QRect area = inWindow(container, form);
        // Comparing container by container lets a failure name the one that changed.
        QVERIFY2(locked.copy(area) == unlocked.copy(area), qPrintable(container->objectName()));
    }
    const QRect button = inWindow(form.Button1, form);
    // The counter-check: two grabs that missed the change altogether would pass the loop above but
    // fail here.
    QVERIFY(locked.copy(button) != unlocked.copy(button));
}

KIWA_TEST_MAIN(tst_LockedLook)
#include "tst_lockedlook.moc"
