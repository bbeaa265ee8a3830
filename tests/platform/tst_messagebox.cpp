// The platform's message boxes show their text as written: a file named "<h1>Gross.json" is not
// markup.
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "vcl/MessageBox.h"

class tst_MessageBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTextAsWritten() {
        const QString text = QStringLiteral("Die Szene „<h1>Gross.json“ lässt sich nicht lesen.");
        QString shown;
        // Starts with a value the test does not accept, so the last comparison fails if the box
        // was never read.
        Qt::TextFormat format = Qt::AutoText;
        // Queued before show(), since the box is modal: the timer fires in the event loop that
        // runs while it is open, reads the box and closes it.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            format = box->textFormat();
            box->accept();
        });
        MessageBoxes::show({QStringLiteral("Kiwa"), text, QMessageBox::Critical});
        QCOMPARE(shown, text);
        QCOMPARE(format, Qt::PlainText);
    }
};

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
