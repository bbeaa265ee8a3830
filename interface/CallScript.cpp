/*
 * Turns text into brick calls that can be run. loadCalls reads a file and hands it to parseCalls,
 * which skips lines without a call, unwraps journal lines and passes each remaining line to
 * parseCall. Failures travel as ReadableError, and each level puts its context in front:
 * parseCalls the line number, loadCalls the path.
 */
#include "CallScript.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "ReadableError.h"
#include "SpiritOperations.h"

namespace spirit {

namespace {
[[noreturn]] void fail(const QString& message) {
    throw ReadableError(message.toStdString());
}

// "1200 call 19 MotorsOn("02") -> true" holds the call "MotorsOn("02")"; other journal lines
// ("1200 task run 0 0", "1200 pose ...") hold none.
const QRegularExpression kJournalLine(
    QStringLiteral(R"(^\d+ (call \d+ (.*) -> .*|task .*|pose .*)$)"));

bool isQuoted(const QString& text) {
    // The length check keeps a single quotation mark from counting as both the opening and the
    // closing one.
    return text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
}

Variant parseArgument(const QString& text) {
    if (isQuoted(text)) return Variant(text.mid(1, text.size() - 2));
    bool ok = false;
    // toShort also fails outside the 16-bit range, so 40000 is refused rather than cut down.
    const short number = text.toShort(&ok);
    if (!ok) {
        fail(QStringLiteral("%1 ist weder eine Zahl von -32768 bis 32767 noch ein Text in "
                            "Anführungszeichen")
                 .arg(text));
    }
    return Variant(std::int16_t{number});
}

// The name and the text of the arguments, in either form: Name a, b or Name(a, b).
std::pair<QString, QString> splitCall(const QString& call) {
    const qsizetype open = call.indexOf(QLatin1Char('('));
    const qsizetype space = call.indexOf(QLatin1Char(' '));
    // A parenthesis marks the call form only when it precedes the first space. In PauseFor(2, 50)
    // it stands at index 8 of 15 characters, so mid takes 15 - 8 - 2 = 5 characters from index 9,
    // the text between the parentheses.
    if (open > 0 && (space < 0 || open < space) && call.endsWith(QLatin1Char(')'))) {
        return {call.left(open), call.mid(open + 1, call.size() - open - 2).trimmed()};
    }
    if (space < 0) return {call, QString()};
    return {call.left(space), call.mid(space + 1).trimmed()};
}
}  // namespace

ScriptedCall parseCall(const QString& line) {
    const auto [name, arguments] = splitCall(line.trimmed());
    ScriptedCall call;
    call.name = name;
    const auto& table = spiritOperations();
    const auto op = std::find_if(table.begin(), table.end(), [&](const SpiritOperationInfo& info) {
        return info.name == call.name;
    });
    if (op == table.end()) fail(QStringLiteral("%1 ist kein Aufruf des Bausteins").arg(call.name));
    call.member = op->number;
    if (arguments.isEmpty()) return call;
    for (const QString& arg : arguments.split(QLatin1Char(','))) {
        call.args.push_back(parseArgument(arg.trimmed()));
    }
    const bool motorList = spirit::takesMotorList(static_cast<spirit::Op>(call.member));
    // The raw text is examined because parseArgument has already accepted an unquoted 02 as the
    // number 2, losing the zero.
    if (motorList && !isQuoted(arguments.split(QLatin1Char(',')).front().trimmed())) {
        fail(QStringLiteral("die Motorliste von %1 steht in Anführungszeichen, etwa %1 \"02\"")
                 .arg(call.name));
    }
    return call;
}

std::vector<ScriptedCall> parseCalls(const QString& text) {
    std::vector<ScriptedCall> calls;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (const auto journal = kJournalLine.match(line); journal.hasMatch()) {
            // Group 2 is empty for task and pose lines, which match the pattern but hold no call.
            if (journal.captured(2).isEmpty()) continue;
            line = journal.captured(2);
        }
        try {
            calls.push_back(parseCall(line));
            // i counts from 0 and includes skipped lines, so the number matches the text as an
            // editor shows it.
            calls.back().line = static_cast<int>(i + 1);
        } catch (const ReadableError& error) {
            fail(QStringLiteral("Zeile %1: %2").arg(i + 1).arg(QString::fromUtf8(error.what())));
        }
    }
    return calls;
}

std::vector<ScriptedCall> loadCalls(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("%1 lässt sich nicht lesen: %2").arg(path, file.errorString()));
    }
    try {
        return parseCalls(QString::fromUtf8(file.readAll()));
    } catch (const ReadableError& error) {
        fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())));
    }
}

QString callText(const QString& name, const std::vector<Variant>& args) {
    QStringList shown;
    for (const Variant& arg : args) shown << arg.describe();
    return QStringLiteral("%1(%2)").arg(name, shown.join(QStringLiteral(", ")));
}

}  // namespace spirit
