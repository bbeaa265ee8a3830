// Kiwa speaks German on an English desktop too: Qt's own dialog texts and the decimal comma.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QtTest>

#include "vcl/GermanLanguage.h"

class tst_GermanLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before the other slots, which all rely on the language it sets. An empty string is the
    // result required here; with anything else Qt Test runs none of them.
    void initTestCase() { QCOMPARE(useGerman(), QString()); }

    // QLocale() is the default locale, which main() set to English, so the comma can only come
    // from useGerman().
    void numbersHaveADecimalComma() { QCOMPARE(QLocale().toString(12.5, 'f', 1), "12,5"); }

    void qtsOwnTextsAreGerman_data() {
        QTest::addColumn<QDialogButtonBox::StandardButton>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancel") << QDialogButtonBox::Cancel << QStringLiteral("Abbrechen");
        QTest::newRow("open") << QDialogButtonBox::Open << QStringLiteral("Öffnen");
        QTest::newRow("save") << QDialogButtonBox::Save << QStringLiteral("Speichern");
    }
    void qtsOwnTextsAreGerman() {
        QFETCH(QDialogButtonBox::StandardButton, button);
        QFETCH(QString, text);
        QDialogButtonBox box(button);
        // The ampersand marks the shortcut letter and is no part of the visible word, so it is
        // removed before comparing.
        QCOMPARE(box.button(button)->text().remove(QLatin1Char('&')), text);
    }

    // The file dialog Kiwa's brick window opens scenes with, drawn by Qt itself.
    void fileDialogIsGerman() {
        QFileDialog dialog(nullptr, QString(), QDir::tempPath());
        // A native dialog would bring the desktop's own texts and have no button box to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Abbrechen"));
    }
};

// Written out instead of using a QTEST macro, because the English settings must be in place before
// the application object exists.
int main(int argc, char** argv) {
    // An English desktop.
    qputenv("LANG", "en_US.UTF-8");
    // Set as well as LANG, since it can take precedence when the language of texts is chosen.
    qputenv("LANGUAGE", "en");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication application(argc, argv);
    tst_GermanLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_germanlanguage.moc"
