/*
 * Builds the German help as one string: usage, options, exit statuses, examples and file forms,
 * then a line for each operation of the brick and legends for the numbers in its arguments.
 * runnerHelp() joins the parts in the order they are shown, and callLine() turns an operation's
 * argument rules into words through describe(). Operations and options are read from their tables
 * and follow a change there; the prose, the statuses and the legend entries are written out here
 * and have to be kept up by hand.
 */
#include "tools/RunnerHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>
#include <vector>

#include "BrickOperations.h"
#include "engine/Glossary.h"
#include "tools/GermanList.h"
#include "tools/RunnerOptions.h"

namespace {

using spirit::ArgumentRule;

// The size is passed along because a string_view need not end in a null character.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A rule's error text names what it checks ("ungültige Leistung"): the help names the thing.
QString thingChecked(const ArgumentRule& rule) {
    QString what = fromView(rule.what);
    // Each prefix ends in a space, so at most one of them can match and their order does not
    // matter. "ungültige Leistung" becomes "Leistung"; a text with none of the prefixes is shown
    // as it is.
    for (const QString& prefix : {QStringLiteral("ungültiger "), QStringLiteral("ungültige "),
                                  QStringLiteral("ungültiges ")}) {
        if (what.startsWith(prefix)) return what.mid(prefix.size());
    }
    return what;
}

QString range(const ArgumentRule& rule) {
    // "ungültige Leistung" with low 0 and high 7 gives "Leistung 0..7".
    return QStringLiteral("%1 %2..%3").arg(thingChecked(rule)).arg(rule.low).arg(rule.high);
}

QString describe(const ArgumentRule& rule) {
    switch (rule.kind) {
        case ArgumentRule::Kind::Motors:
            return QStringLiteral("\"Motoren\"");
        case ArgumentRule::Kind::Free:
            return QStringLiteral("Zahl");
        case ArgumentRule::Kind::Number:
            return range(rule);
        case ArgumentRule::Kind::OneOf: {
            QStringList choices;
            for (const std::int16_t choice : rule.choices) choices << QString::number(choice);
            // Choices 1, 2 and 5 are shown as "1|2|5" after the name of the thing.
            return QStringLiteral("%1 %2").arg(thingChecked(rule), choices.join(QLatin1Char('|')));
        }
        // One rule stands for two arguments here, and likewise for Value below. The comma inside
        // the text therefore looks the same as the commas callLine() puts between rules.
        case ArgumentRule::Kind::Source:
            return QStringLiteral("Quelle, Nummer");
        case ArgumentRule::Kind::Value:
            return QStringLiteral("Quelle, %1 (als Konstante)").arg(range(rule));
    }
    // Reached only by a kind without a case above; its argument would then appear as an empty
    // place in the call line.
    return {};
}

QString callLine(const spirit::Operation& operation) {
    QStringList arguments;
    for (const ArgumentRule& rule : operation.rules) arguments << describe(rule);
    QString line = QStringLiteral("  ") + fromView(operation.name);
    // An operation without rules shows its bare name, with no space after it.
    if (!arguments.isEmpty()) line += QLatin1Char(' ') + arguments.join(QStringLiteral(", "));
    if (!operation.recorded) line += QStringLiteral("   (wirkt sofort, kein Programmschritt)");
    return line;
}

// Callers have to name Enum, as in legend<Source>(...), because the compiler cannot deduce it from
// the nested braces. Each entry is shown as the enumerator's own number followed by its meaning,
// so the numbers stay right when the enum is renumbered, but a new enumerator is missing from the
// help until it gets an entry.
template <typename Enum>
QString legend(const QString& title, std::initializer_list<std::pair<Enum, QString>> entries) {
    QStringList shown;
    for (const auto& [value, meaning] : entries) {
        shown << QStringLiteral("%1 %2").arg(static_cast<int>(value)).arg(meaning);
    }
    return QStringLiteral("  %1: %2\n").arg(title, shown.join(QStringLiteral(", ")));
}

// The exit statuses, each with what it means; a meaning's further lines are indented below it.
QString statusesHelp() {
    // The help shows the statuses in this order. Nothing ties the list to RunnerStatus: a new
    // status appears in the help only with an entry here.
    const std::pair<RunnerStatus, QString> statuses[] = {
        {kRunOk, QStringLiteral("das Programm wurde geladen und lief")},
        {kCallRefused, QStringLiteral("der Baustein hat einen Aufruf der Programmdatei abgelehnt")},
        {kBadCommand, QStringLiteral("die Befehlszeile oder eine Datei ist fehlerhaft")},
        {kProgramFailed, QStringLiteral("das Programm ist beim Laufen gescheitert")},
        {kOutputFailed,
         QStringLiteral(
             "eine Ausgabe ließ sich nicht schreiben (Journal, CSV, Bild oder\n"
             "Standardausgabe); %1 hat Vorrang vor allen anderen, denn Ergebnisse fehlen")
             .arg(kOutputFailed)},
        {kNotStarted,
         QStringLiteral("das Programm wurde nicht gestartet: es hat keinen Programmschritt, nur\n"
                        "Aufrufe, die sofort wirken (ein abgespieltes Journal zählt nicht dazu)")},
    };
    QString help = QStringLiteral("Rückgabewerte:\n");
    for (const auto& [status, meaning] : statuses) {
        // Two spaces, a one-digit status and two more spaces take five columns, hence the five
        // spaces before a meaning's further lines. The meaning is copied first because replace()
        // changes the string it is called on and the entry is const.
        help += QStringLiteral("  %1  %2\n")
                    .arg(status)
                    .arg(QString(meaning).replace(QLatin1Char('\n'), QStringLiteral("\n     ")));
    }
    return help;
}

// The examples beside the installed program, in whichever folder it was installed; else where
// this build installs them.
QString examplesFolder() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    // The macros are joined to the text around them at compile time, so they have to be string
    // literals. cleanPath() resolves the "..": a program in /opt/x/bin looks in /opt/x for the
    // examples.
    const QString beside =
        QDir::cleanPath(programDir.filePath(QStringLiteral("../" KIWA_EXAMPLES_DIR)));
    // Both conditions are needed: a folder of the right name might have no examples beside it, and
    // a program started from a folder of another name should not take a neighbouring folder for
    // them. The path returned otherwise is not checked for existence.
    if (programDir.dirName() == QStringLiteral(KIWA_INSTALL_BINDIR) && QFileInfo(beside).isDir()) {
        return beside;
    }
    return QStringLiteral(KIWA_INSTALL_PREFIX "/" KIWA_EXAMPLES_DIR);
}

}  // namespace

QString runnerHelp() {
    using spirit::Display;
    using spirit::Relation;
    using spirit::SensorKind;
    using spirit::SensorMode;
    using spirit::Source;
    // The options and the statuses each end with a line break of their own, so the one added after
    // them makes the blank line between the sections.
    QString help = QStringLiteral(
                       "Aufruf: kiwa-brick-run --load DATEI [Optionen]\n"
                       "\n"
                       "Lädt ein Programm so in einen virtuellen Baustein, wie Kiwa es tut, "
                       "startet es in einer\n"
                       "Szene und lässt es eine Bausteinzeit lang laufen. Gibt das Journal des\n"
                       "Bausteins aus und zuletzt eine Zusammenfassung.\n"
                       "\n"
                       "Optionen:\n") +
                   optionsHelp() + QLatin1Char('\n') + statusesHelp() + QLatin1Char('\n');
    // The examples folder stands in several places of this text, and the single arg() fills every
    // %1 at once. A second argument would need %2 and another arg().
    help +=
        QStringLiteral(
            "Beispiele: die acht fertigen Programme von Kiwa und die eingebauten Szenen liegen in\n"
            "%1/programme und %1/szenen.\n"
            "  kiwa-brick-run --load %1/programme/square.calls \\\n"
            "      --run-ms 20000 --csv quadrat.csv --picture quadrat.png\n"
            "\n"
            "Die Programmdatei: ein Aufruf je Zeile, Argumente durch Kommas getrennt, Motorlisten "
            "in\n"
            "Anführungszeichen (MotorsOn \"02\" oder MotorsOn(\"02\") wie im Journal). Leere\n"
            "Zeilen und Zeilen mit # am Anfang zählen nicht.\n"
            "\n"
            "Ein Journal (KIWA_BRICK_JOURNAL oder --journal; seine erste Zeile beginnt mit\n"
            "Bausteinzeit und call, task oder pose) wird ganz abgespielt: jeder Aufruf zu seiner\n"
            "Bausteinzeit, Herunterladen, Leistung, Start und Stopp wie damals. Kiwa hängt jede\n"
            "Sitzung an; gespielt wird eine, die Ausgabe nennt die übrigen. Schreibt der Baustein\n"
            "dabei andere Zeilen als das Journal, nennt die Zusammenfassung die erste Abweichung:\n"
            "dann lief die Sitzung in einer anderen Szene oder mit einem anderen Startwert.\n"
            "\n"
            "Aufrufe:\n")
            .arg(examplesFolder());
    // The calls appear in the order of the operation table.
    for (const spirit::Operation& operation : spirit::operations()) {
        help += callLine(operation) + QLatin1Char('\n');
    }
    help += QStringLiteral("\nWas die Zahlen bedeuten:\n");
    QStringList motorDigits;
    // Motors are numbered from 0, so a count of 3 gives the digits 0, 1 and 2.
    for (int motor = 0; motor < spirit::kMotorCount; ++motor) motorDigits << QString::number(motor);
    help += QStringLiteral("  Motoren: ein Text aus den Ziffern %1, etwa \"02\"\n")
                .arg(vbrick::germanList(motorDigits, QStringLiteral("und")));
    // The highest number is one below the count: with three sensors the text reads "Sensor 0..2".
    // Both sensor sources below use it.
    const QString sensors = QStringLiteral("Sensor 0..%1").arg(spirit::kSensorCount - 1);
    help += legend<Source>(
        QStringLiteral("Quellen"),
        {{Source::Variable,
          QStringLiteral("Variable (Nummer 0..%1)").arg(spirit::kVariableCount - 1)},
         {Source::Constant, QStringLiteral("Konstante (Nummer = Wert)")},
         {Source::Random, QStringLiteral("Zufallszahl (0 bis Nummer-1)")},
         {Source::SensorReading, QStringLiteral("Sensorwert (%1)").arg(sensors)},
         {Source::SensorState, QStringLiteral("Sensorzustand 0 oder 1 (%1)").arg(sensors)}});
    help += legend<Relation>(QStringLiteral("Vergleiche"), {{Relation::Greater, "größer"},
                                                            {Relation::Less, "kleiner"},
                                                            {Relation::Equal, "gleich"},
                                                            {Relation::NotEqual, "ungleich"}});
    // The names of the sensor kinds, the modes below and the program slot come from the glossary,
    // so a word changed there changes here too.
    help += legend<SensorKind>(QStringLiteral("Sensorarten"),
                               {{SensorKind::None, vbrick::glossary::kNoSensor},
                                {SensorKind::Touch, vbrick::glossary::kTouchSensor},
                                {SensorKind::Light, vbrick::glossary::kLightSensor}});
    help += legend<SensorMode>(QStringLiteral("Messarten"),
                               {{SensorMode::State, vbrick::glossary::kStateMode},
                                {SensorMode::Percent, vbrick::glossary::kPercentMode}});
    help += legend<Display>(QStringLiteral("Anzeigen"), {{Display::ClockSeconds, "Uhr"},
                                                         {Display::Sensor0, "Sensor 0"},
                                                         {Display::Sensor1, "Sensor 1"},
                                                         {Display::Sensor2, "Sensor 2"},
                                                         {Display::Slot, vbrick::glossary::kSlot}});
    help += QStringLiteral("  Zeiten und Tondauern: in 10 ms\n");
    return help;
}
