/*
 * Adds lines of UTF-8 text to a record file, which does the opening, the writing and the reporting
 * of failures.
 */
#include "component/Journal.h"

namespace vbrick {

Journal::Journal(const QString& path)
    : file_(path, RecordFile::Mode::Append, QStringLiteral("Das Journal")) {}

void Journal::setFailureHandler(RecordFile::FailureHandler handler) {
    file_.setFailureHandler(std::move(handler));
}

std::unique_ptr<Journal> Journal::fromEnvironment() {
    const QString path = qEnvironmentVariable("KIWA_BRICK_JOURNAL");
    if (path.isEmpty()) return nullptr;
    return std::make_unique<Journal>(path);
}

void Journal::append(const QString& line) {
    // Text and line end go in one append, so they are not written as separate records.
    file_.append((line + QLatin1Char('\n')).toUtf8());
}

}  // namespace vbrick
