#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One option as a manual page's options section describes it: a tagged paragraph whose tag
// names the option and its argument, and the text below it.
struct ManualOption {
    QStringList names;  // as written: "-h", "--help"
    QString argument;   // "datei", "name|datei"; empty for a switch
    QString text;       // the description as one line of plain text
};

// The options of the manual page at path, from its section "OPTIONEN", in the page's order, with
// the troff markup taken off. Throws std::runtime_error when the page cannot be read or has no
// such section.
std::vector<ManualOption> readManualOptions(const QString& path);
