#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

// The whole numbers an option of kiwa-brick-run takes, as its parser checks them and its help
// and manual page state them.
struct NumberRange {
    qint64 low = 0;
    qint64 high = 0;
    // The top is only the size of the number the runner keeps, not worth telling: "ab 1".
    bool openAbove = false;

    // "0 bis 4", or "ab 1" for a range open above.
    QString text() const;
};

// One option of kiwa-brick-run, described once: its parser and its help read it from here, and
// a test holds the manual page (packaging/man/kiwa-brick-run.1) to it.
struct RunnerOption {
    QString name;               // the long name, without its dashes
    QString shortName = {};     // a one-letter name, or empty
    QString argument = {};      // the value's name in the help ("DATEI"); empty: a switch
    QString defaultValue = {};  // taken when the option is not given; empty for none
    std::optional<NumberRange> range = {};  // the whole numbers it takes, if it takes a number
    QString help = {};                      // German, its lines broken as the help prints them

    // "-h, --help" or "--slot N", as the help's first column shows it.
    QString synopsis() const;
};

// Every option, in the order the help and the manual page list them.
const std::vector<RunnerOption>& runnerOptions();
// The option of that long name; a name the table lacks is a fault of the runner itself and
// throws std::logic_error.
const RunnerOption& runnerOption(const QString& name);
// The table as QCommandLineParser takes it.
QList<QCommandLineOption> commandLineOptions();
// The help's list of options: each one's synopsis, its text in a column beside it.
QString optionsHelp();
