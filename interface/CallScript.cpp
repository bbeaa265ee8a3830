#include "CallScript.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "SpiritOperations.h"

namespace spirit {

namespace {
[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

Variant parseArgument(const QString& text, const QString& line) {
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        return Variant(text.mid(1, text.size() - 2));
    }
    bool ok = false;
    const short number = text.toShort(&ok);
    if (!ok) {
        fail(QStringLiteral("\"%1\": argument %2 is neither a 16-bit number nor a quoted text")
                 .arg(line, text));
    }
    return Variant(std::int16_t{number});
}
}  // namespace

ScriptedCall parseCall(const QString& line) {
    const QString trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    ScriptedCall call;
    call.name = space < 0 ? trimmed : trimmed.left(space);
    const auto& table = spiritOperations();
    const auto op = std::find_if(table.begin(), table.end(), [&](const SpiritOperationInfo& info) {
        return info.name == call.name;
    });
    if (op == table.end()) fail(QStringLiteral("\"%1\": no operation %2").arg(line, call.name));
    call.member = op->number;
    if (space < 0) return call;
    for (const QString& arg : trimmed.mid(space + 1).split(QLatin1Char(','))) {
        call.args.push_back(parseArgument(arg.trimmed(), line));
    }
    return call;
}

std::vector<ScriptedCall> parseCalls(const QString& text) {
    std::vector<ScriptedCall> calls;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        try {
            calls.push_back(parseCall(line));
        } catch (const std::runtime_error& error) {
            fail(QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromUtf8(error.what())));
        }
    }
    return calls;
}

std::vector<ScriptedCall> loadCalls(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    try {
        return parseCalls(QString::fromUtf8(file.readAll()));
    } catch (const std::runtime_error& error) {
        fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())));
    }
}

QString callText(const QString& name, const std::vector<Variant>& args) {
    QStringList shown;
    for (const Variant& arg : args) shown << arg.describe();
    return QStringLiteral("%1(%2)").arg(name, shown.join(QStringLiteral(", ")));
}

}  // namespace spirit
