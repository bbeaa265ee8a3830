/*
 * Keeps the runner's options in one table and derives from it both the options for Qt's command
 * line parser and the option part of the help. table() writes the entries, described() fills
 * ranges and defaults into their help texts, and runnerOptions() holds the finished table, which
 * the lookup by name and both lists read. A range reaches the help text but not the
 * QCommandLineOption, which has no place for one, so the parser itself does not enforce it.
 */
#include "tools/RunnerOptions.h"

#include <QStringList>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "BrickOperations.h"
#include "tools/GermanList.h"
#include "tools/RunWatch.h"
#include "world/BuiltInScenes.h"

namespace {

// Where the help texts begin; a longer synopsis keeps two spaces before its text.
constexpr int kHelpColumn = 21;

// The upper end for run-ms. For journal-session the help leaves it out, since that range is open
// above.
constexpr qint64 kIntMax = std::numeric_limits<int>::max();

// The option with "{range}" and "{default}" in its help replaced by what the table says.
RunnerOption described(RunnerOption option) {
    // An entry that writes "{range}" has to give a range, or the placeholder stays in the help. A
    // "{default}" without a default value would become empty text.
    if (option.range) option.help.replace(QStringLiteral("{range}"), option.range->text());
    option.help.replace(QStringLiteral("{default}"), option.defaultValue);
    return option;
}

QString builtInSceneNames() {
    QStringList names;
    for (const vbrick::BuiltInScene scene : vbrick::kBuiltInScenes) {
        // The same function gives the default of the scene option, so the default is spelled as it
        // is in this list.
        names << vbrick::builtInSceneFileName(scene);
    }
    return vbrick::germanList(names, QStringLiteral("oder"));
}

std::vector<RunnerOption> table() {
    using vbrick::BuiltInScene;
    // The order here is the order in the help. The designated initialisers have to follow the
    // order of RunnerOption's fields, and a field left out keeps its default. An entry without an
    // argument, such as overwrite, is a plain switch.
    return {
        described({.name = QStringLiteral("load"),
                   .argument = QStringLiteral("DATEI"),
                   .help = QStringLiteral(
                       "die Programmdatei (ein Aufruf je Zeile, siehe unten) oder ein\n"
                       "Journal des Bausteins, das ganz abgespielt wird (siehe unten)")}),
        described({.name = QStringLiteral("scene"),
                   .argument = QStringLiteral("NAME|DATEI"),
                   .defaultValue = vbrick::builtInSceneFileName(BuiltInScene::Arena),
                   .help = QStringLiteral("eine eingebaute Szene: %1\n"
                                          "(Vorgabe: {default}), oder eine Szenendatei DATEI.json")
                               .arg(builtInSceneNames())}),
        described({.name = QStringLiteral("slot"),
                   .argument = QStringLiteral("N"),
                   .defaultValue = QStringLiteral("0"),
                   .range = NumberRange{0, spirit::kSlotCount - 1},
                   .help = QStringLiteral(
                       "der Programmplatz, {range} (Vorgabe: {default}); nicht bei einem\n"
                       "Journal, das seine Programmplätze selbst wählt")}),
        described(
            {.name = QStringLiteral("run-ms"),
             .argument = QStringLiteral("MS"),
             .defaultValue = QStringLiteral("10000"),
             .range = NumberRange{0, kIntMax},
             .help = QStringLiteral("die Bausteinzeit nach dem Start in Millisekunden, bei einem\n"
                                    "Journal nach seinem letzten Aufruf, {range}\n"
                                    "(Vorgabe: {default})")}),
        described({.name = QStringLiteral("journal-session"),
                   .argument = QStringLiteral("N"),
                   .range = NumberRange{.low = 1, .high = kIntMax, .openAbove = true},
                   .help = QStringLiteral("welche Sitzung eines Journals abgespielt wird, {range}\n"
                                          "(Vorgabe: die letzte)")}),
        described(
            {.name = QStringLiteral("seed"),
             .argument = QStringLiteral("N"),
             .defaultValue = QStringLiteral("1"),
             .range = NumberRange{0, std::numeric_limits<std::uint32_t>::max()},
             .help = QStringLiteral("Startwert der Zufallswerte, {range} (Vorgabe: {default})")}),
        described({.name = QStringLiteral("journal"),
                   .argument = QStringLiteral("DATEI"),
                   .help = QStringLiteral("das Journal auch in diese Datei schreiben")}),
        described(
            {.name = QStringLiteral("csv"),
             .argument = QStringLiteral("DATEI"),
             .help = QStringLiteral("alle %1 ms Zeit, Position, Motoren und Sensorwerte als CSV")
                         .arg(vbrick::RunWatch::kIntervalMs)}),
        described({.name = QStringLiteral("csv-format"),
                   .argument = QStringLiteral("FORM"),
                   .defaultValue = QStringLiteral("de"),
                   .help = QStringLiteral(
                       "{default}: Semikolons, Dezimalkommas und deutsche Spaltennamen für\n"
                       "eine deutsche Tabellenkalkulation (Vorgabe); plain: Kommas,\n"
                       "Dezimalpunkte und englische Spaltennamen für Skripte")}),
        described({.name = QStringLiteral("picture"),
                   .argument = QStringLiteral("DATEI"),
                   .help = QStringLiteral(
                       "den gefahrenen Weg über der Szene als PNG-Bild: der Start als\n"
                       "grüner Ring, das Ende als roter Pfeil in der Fahrtrichtung,\n"
                       "Anstöße als orange Kreuze, mit Maßstab und Legende")}),
        described(
            {.name = QStringLiteral("overwrite"),
             .help = QStringLiteral("auch eine Datei ersetzen, die kein Journal, keine CSV-Datei\n"
                                    "oder kein PNG-Bild von kiwa-brick-run ist (die Programmdatei\n"
                                    "nie)")}),
        described({.name = QStringLiteral("help"),
                   .shortName = QStringLiteral("h"),
                   .help = QStringLiteral("diese Hilfe")}),
    };
}

}  // namespace

QString NumberRange::text() const {
    // Low 0 and high 4 give "0 bis 4"; low 1 and open above gives "ab 1", without the high value.
    return openAbove ? QStringLiteral("ab %1").arg(low)
                     : QStringLiteral("%1 bis %2").arg(low).arg(high);
}

QString RunnerOption::synopsis() const {
    QString shown = QStringLiteral("--") + name;
    // The short name goes in front, as in "-h, --help"; an option with an argument reads "--slot
    // N".
    if (!shortName.isEmpty()) shown.prepend(QStringLiteral("-%1, ").arg(shortName));
    if (!argument.isEmpty()) shown += QLatin1Char(' ') + argument;
    return shown;
}

const std::vector<RunnerOption>& runnerOptions() {
    // Built once, at the first call, and never changed afterwards, so the references
    // runnerOption() hands out stay valid until the program ends.
    static const std::vector<RunnerOption> options = table();
    return options;
}

const RunnerOption& runnerOption(const QString& name) {
    for (const RunnerOption& option : runnerOptions()) {
        // Only the long name is compared: "help" is found, "h" is not.
        if (option.name == name) return option;
    }
    // A name that is not in the table is a mistake in the calling code and not in the user's
    // command line, hence a logic_error.
    throw std::logic_error("kiwa-brick-run has no option --" + name.toStdString());
}

QList<QCommandLineOption> commandLineOptions() {
    QList<QCommandLineOption> parsed;
    for (const RunnerOption& option : runnerOptions()) {
        QStringList names{option.name};
        if (!option.shortName.isEmpty()) names.prepend(option.shortName);
        // An empty argument name makes an option that takes no value, and an empty default value
        // counts as no default.
        parsed << QCommandLineOption(names, option.help, option.argument, option.defaultValue);
    }
    return parsed;
}

QString optionsHelp() {
    QString help;
    for (const RunnerOption& option : runnerOptions()) {
        const QString head = QStringLiteral("  ") + option.synopsis();
        // "  --scene NAME|DATEI" has 20 characters and is padded to 21. "  --journal-session N"
        // has 21 already, so it gets two spaces instead and its text begins at column 23.
        help += head.size() < kHelpColumn ? head.leftJustified(kHelpColumn)
                                          : head + QStringLiteral("  ");
        // The help's further lines are indented to kHelpColumn, even below a longer head. The copy
        // is needed because replace() works in place and the table is const.
        help += QString(option.help)
                    .replace(QLatin1Char('\n'),
                             QLatin1Char('\n') + QString(kHelpColumn, QLatin1Char(' '))) +
                QLatin1Char('\n');
    }
    return help;
}
