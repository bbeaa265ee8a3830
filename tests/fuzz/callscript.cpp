// Call files as kiwa-brick-run reads them: any text reads as calls of the brick's operations or
// fails with a ReadableError that names the line, and every call read comes back unchanged
// from the text that tests and the journal show it as.
#include "CallScript.h"

#include <QString>
#include <stdexcept>
#include <typeinfo>

#include "FuzzInput.h"
#include "ReadableError.h"
#include "SpiritOperations.h"

namespace {

using spirit::ScriptedCall;

// The line number is left out, because a call read back from its own text need not stand on the
// line it had in the file.
bool sameCall(const ScriptedCall& a, const ScriptedCall& b) {
    return a.member == b.member && a.name == b.name && a.args == b.args;
}

void checkCall(const ScriptedCall& call) {
    const SpiritOperationInfo* op = findSpiritOperation(call.member);
    invariant(op && op->name == call.name, "a call read names an operation by its member number");
    for (const Variant& arg : call.args) {
        invariant(arg.type() == VarType::I2 || arg.type() == VarType::Bstr,
                  "an argument read is a 16-bit number or a text");
    }
    // The arguments may be missing, and front() needs an element. A list such as 012 has to stay a
    // text, since a number would lose its leading zero.
    if (spirit::takesMotorList(static_cast<spirit::Op>(call.member)) && !call.args.empty()) {
        invariant(call.args.front().type() == VarType::Bstr, "a motor list read is a text");
    }
    const QString shown = spirit::callText(call.name, call.args);
    invariant(sameCall(spirit::parseCall(shown), call),
              "a call reads back from its text: " + shown.toStdString());
    // The number is put in first and the text last, so a % sign inside the text is not taken for a
    // marker.
    const QString journalLine =
        QStringLiteral("1200 call %1 %2 -> true").arg(call.member).arg(shown);
    const std::vector<ScriptedCall> again = spirit::parseCalls(journalLine);
    invariant(again.size() == 1 && sameCall(again.front(), call),
              "a call reads back from its journal line: " + journalLine.toStdString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes carry no terminator, so their size is passed; fromUtf8 replaces invalid sequences,
    // so any input becomes some text.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<ScriptedCall> calls;
    try {
        calls = spirit::parseCalls(text);
    } catch (const spirit::ReadableError& error) {
        invariant(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Zeile ")),
                  std::string("a refused call file names the line: ") + error.what());
        return 0;
    } catch (const std::exception& error) {
        invariant(false,
                  std::string("reading calls threw ") + typeid(error).name() + ": " + error.what());
    }
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    // Lines count from 1, so starting at 0 lets a call on the first line pass. Strictly rising
    // numbers also mean at most one call to a line. A text with one line break has two lines.
    int previousLine = 0;
    for (const ScriptedCall& call : calls) {
        invariant(call.line > previousLine && call.line <= lines,
                  "calls keep their lines, in order");
        previousLine = call.line;
        checkCall(call);
    }
    return 0;
}
