// Prints the brick-control interface as Markdown tables, made from the operation table: every
// operation with its member number, argument and answer types, and every event. docs/components.md
// carries this output between its markers; a test keeps the two the same.
#include <QStringList>
#include <QTextStream>

#include "SpiritOperations.h"

namespace {

QString wireTypes(const std::vector<VarType>& types) {
    QStringList names;
    for (const VarType type : types) names << QStringLiteral("`%1`").arg(varTypeName(type));
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

}  // namespace

int main() {
    QTextStream out(stdout);
    out << "| Member | Operation | Arguments, in call order | Answer | In a task definition |\n"
        << "|---:|---|---|---|---|\n";
    for (const SpiritOperationInfo& info : spiritOperations()) {
        const spirit::Operation* operation = spirit::findOperation(info.number);
        out << "| " << info.number << " | `" << info.name << "` | " << wireTypes(info.arguments)
            << " | `" << varTypeName(info.answer) << "` | "
            << (operation && operation->recorded ? "recorded as a step" : "acts at once") << " |\n";
    }
    out << "\n| Event | Name | Parameters after the sender |\n|---:|---|---|\n";
#define KIWA_EVENT_ROW(name, number, params)     \
    out << "| " << number << " | `" #name "` | " \
        << wireTypes(FunctionTraits<void params>::argumentTypes()) << " |\n";
    KIWA_SPIRIT_EVENTS(KIWA_EVENT_ROW)
#undef KIWA_EVENT_ROW
    return 0;
}
