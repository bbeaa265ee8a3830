#pragma once

#include <QString>

// The help of kiwa-brick-run. Its list of calls and of what their numbers mean is made from the
// brick's operation table, so it names every call the brick knows and cannot fall behind it; its
// options come from the runner's own table (RunnerOptions.h), which the parser reads too.
QString runnerHelp();

// Exit statuses of kiwa-brick-run.
enum RunnerStatus : int {
    kRunOk = 0,          // the program was loaded and ran
    kCallRefused = 1,    // the brick refused a call of the program file
    kBadCommand = 2,     // the command line or a file is wrong
    kProgramFailed = 3,  // the program failed while it ran
    kOutputFailed = 4,   // an output could not be written whole; its results are missing, so this
                         // status wins over all others
    kNotStarted = 5,     // the program was stored but never started: it has no step to run
};
