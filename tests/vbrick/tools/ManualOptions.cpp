/*
 * Reads the options section of a troff manual page into plain-text records. The lines of the
 * section are walked once: each .TP starts a new option, whose tag line passes through plainLine
 * and fromTag, and the lines after it are gathered until the next .TP or the end of the section
 * closes the option.
 */
#include "ManualOptions.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace {

// The few escapes the manual pages use, as the reader sees them.
QString unescaped(QString text) {
    // The order matters: \e comes last so that the backslash it yields is not taken for the start
    // of another escape. "\e-" ends as "\-"; replaced first, it would shrink to "-".
    return text.replace(QStringLiteral("\\-"), QStringLiteral("-"))
        .replace(QStringLiteral("\\(Bq"), QStringLiteral("„"))
        .replace(QStringLiteral("\\(lq"), QStringLiteral("“"))
        .replace(QStringLiteral("\\&"), QString())
        .replace(QStringLiteral("\\e"), QStringLiteral("\\"));
}

// A macro's arguments: separated by blanks, a quoted one may hold blanks and "" for a quote.
QStringList macroArguments(const QString& rest) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument from no argument at all, as current is empty in both cases.
    bool started = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one and its second half is skipped: "a
            // ""b""" gives a "b".
            if (c != QLatin1Char('"')) {
                current += c;
            } else if (i + 1 < rest.size() && rest[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else {
                // Closing the quotes does not end the argument; characters that follow without a
                // blank are still added to it.
                quoted = false;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = started = true;
        } else if (c.isSpace()) {
            if (started) arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started) arguments << current;
    return arguments;
}

// A line as the reader sees it: a font macro's words (.B one font, .BI fonts in turn, so joined
// without blanks), plain text as it is, any other request nothing.
QString plainLine(const QString& line) {
    if (!line.startsWith(QLatin1Char('.'))) return unescaped(line);
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    // A length of -1 takes the whole rest, for a macro without arguments; for ".BI x" the blank is
    // at 3 and two characters are taken.
    const QString macro = line.mid(1, blank < 0 ? -1 : blank - 1);
    const QStringList arguments = macroArguments(blank < 0 ? QString() : line.mid(blank + 1));
    static const QRegularExpression oneFont(QStringLiteral("^[BIR]$"));
    static const QRegularExpression fontsInTurn(QStringLiteral("^[BIR]{2}$"));
    if (oneFont.match(macro).hasMatch()) return unescaped(arguments.join(QLatin1Char(' ')));
    if (fontsInTurn.match(macro).hasMatch()) return unescaped(arguments.join(QString()));
    return {};
}

ManualOption fromTag(const QString& tag) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    ManualOption option;
    QStringList argument;
    // Splits at blanks and commas, so "-o, --out datei" gives the names -o and --out and the
    // argument datei.
    for (const QString& word : tag.split(separators, Qt::SkipEmptyParts)) {
        (word.startsWith(QLatin1Char('-')) ? option.names : argument) << word;
    }
    option.argument = argument.join(QLatin1Char(' '));
    return option;
}

}  // namespace

std::vector<ManualOption> readManualOptions(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw std::runtime_error("cannot read the manual page " + path.toStdString());
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The whole line must match, so a heading with quotes or trailing blanks is not found.
    const qsizetype section = lines.indexOf(QStringLiteral(".SH OPTIONEN"));
    if (section < 0) {
        throw std::runtime_error("the manual page " + path.toStdString() + " has no OPTIONEN");
    }
    std::vector<ManualOption> options;
    QStringList text;
    const auto finish = [&options, &text] {
        // Text before the first .TP belongs to no option and is dropped; simplified() also removes
        // the gaps left by requests that yield nothing.
        if (!options.empty()) options.back().text = text.join(QLatin1Char(' ')).simplified();
        text.clear();
    };
    for (qsizetype i = section + 1; i < lines.size() && !lines[i].startsWith(QLatin1String(".SH"));
         ++i) {
        // A tagged paragraph: its next line is the tag.
        if (lines[i] == QLatin1String(".TP") && i + 1 < lines.size()) {
            finish();
            // Steps past the tag line, which would otherwise be added to the description too.
            options.push_back(fromTag(plainLine(lines[++i])));
        } else {
            text << plainLine(lines[i]);
        }
    }
    // The last option has no .TP after it to close it.
    finish();
    return options;
}
