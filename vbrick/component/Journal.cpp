#include "component/Journal.h"

#include <stdexcept>

namespace vbrick {

namespace {
[[noreturn]] void fail(const QString& what, const QFile& file) {
    throw std::runtime_error(QStringLiteral("Journal %1: %2 (%3)")
                                 .arg(file.fileName(), what, file.errorString())
                                 .toStdString());
}
}  // namespace

Journal::Journal(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        fail(QStringLiteral("lässt sich nicht zum Schreiben öffnen"), file_);
    }
}

std::unique_ptr<Journal> Journal::fromEnvironment() {
    const QString path = qEnvironmentVariable("KIWA_BRICK_JOURNAL");
    if (path.isEmpty()) return nullptr;
    return std::make_unique<Journal>(path);
}

void Journal::append(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        fail(QStringLiteral("lässt sich nicht schreiben"), file_);
    }
}

}  // namespace vbrick
