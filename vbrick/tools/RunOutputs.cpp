/*
 * Writes text to the standard output and passes a failed write, flush or close on to the run's
 * output failures, once however many follow.
 */
#include "tools/RunOutputs.h"

#include <cerrno>
#include <cstdio>

#include "SystemError.h"

namespace vbrick {

void OutputFailures::report(const QString& message) {
    std::fputs(QStringLiteral("kiwa-brick-run: %1\n").arg(message).toLocal8Bit().constData(),
               stderr);
    failed_ = true;
}

void StandardOutput::print(const QString& text) {
    if (std::fputs(text.toLocal8Bit().constData(), stdout) == EOF) failed(errno);
}

void StandardOutput::flush() {
    if (std::fflush(stdout) != 0) failed(errno);
}

void StandardOutput::close() {
    flush();
    if (std::fclose(stdout) != 0) failed(errno);
}

void StandardOutput::failed(int errorNumber) {
    // Once a disk is full, later prints and the close can fail too; only the first failure gets a
    // message.
    if (told_) return;
    told_ = true;
    failures_.report(QStringLiteral("Die Standardausgabe lässt sich nicht schreiben: %1")
                         .arg(spirit::systemErrorText(errorNumber)));
}

}  // namespace vbrick
