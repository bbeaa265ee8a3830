/*
 * Makes German the default locale first and then installs Qt's translations, so a failed load
 * returns a message but keeps the German number format.
 */
#include "vcl/GermanLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString useGerman() {
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // qt_de gathers the German texts of every Qt module the program uses.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(german, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        delete translator;
        return QStringLiteral(
                   "Qt-Übersetzungen fehlen in %1 (Paket qt6-translations-l10n): "
                   "Qt-eigene Dialoge erscheinen englisch.")
            .arg(folder);
    }
    // Installing does not hand over ownership: the application object, as the translator's parent,
    // frees it.
    QCoreApplication::installTranslator(translator);
    return {};
}
