/*
 * Formats calls, task events and poses as single lines that begin with the brick time.
 * JournalCheck compares such texts exactly, so a change of wording or rounding makes the replay of
 * an older journal depart from it.
 */
#include "component/JournalLines.h"

#include <QStringList>

namespace vbrick {

QString callLine(std::int64_t ms, const ReceivedCall& call) {
    QStringList args;
    for (const Variant& arg : call.args) args << arg.describe();
    const QString answer =
        call.answer ? call.answer->describe() : QStringLiteral("error: %1").arg(call.error);
    const QString name = call.name.isEmpty() ? QStringLiteral("?") : call.name;
    // Name, arguments and answer are filled in by one call, so that a "%1" inside an argument is
    // not taken for a place to fill.
    return QStringLiteral("%1 call %2 %3(%4) -> %5")
        .arg(ms)
        .arg(call.member)
        .arg(name, args.join(QStringLiteral(", ")), answer);
}

QString taskLine(std::int64_t ms, const TaskEvent& event) {
    const auto line = [&](const char* kind) {
        return QStringLiteral("%1 task %2 %3 %4")
            .arg(ms)
            .arg(QLatin1String(kind))
            .arg(event.slot)
            .arg(event.task);
    };
    switch (event.kind) {
        case TaskEvent::Kind::Run:
            return line("run");
        case TaskEvent::Kind::Halt:
            return line("halt");
        case TaskEvent::Kind::End:
            return line("end");
        case TaskEvent::Kind::Fail:
            return line("fail") + QStringLiteral(": ") + QString::fromStdString(event.message);
    }
    // Each kind must return above; a new kind without a case would be undefined behaviour here.
    Q_UNREACHABLE();
}

QString poseLine(std::int64_t ms, const Pose& pose) {
    return QStringLiteral("%1 pose %2 %3 %4")
        .arg(ms)
        .arg(pose.x, 0, 'f', 1)
        .arg(pose.y, 0, 'f', 1)
        .arg(pose.heading, 0, 'f', 1);
}

}  // namespace vbrick
