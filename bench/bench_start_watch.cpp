// Starts a program and waits, without polling, until a top-level window of each given title is
// viewable and has had its first paint after that (a Damage report). bench/desktop_load.sh times
// Kiwa's start with it: "mapped" alone would credit a program that maps first and paints later.
// Usage: bench_start_watch TITLE [TITLE...] -- PROGRAM [ARGUMENTS...]
// Prints "pid PID", then for each title a tab-separated line
//   TITLE WINDOW MAPPED_MS MAPPED_CPU_MS PAINTED_MS PAINTED_CPU_MS
// (wall time from the start, and the program's CPU time then: the first field of
// /proc/PID/task/*/schedstat, summed), closes its output and stays the program's parent until the
// program ends, so that the caller can read the figures and then end the program by its id.
#include <poll.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "start_watch/TitledWindows.h"

namespace {

constexpr int kTimeoutMs = 60000;
constexpr int kWatcherNice = -10;

// CPU time of the process's living threads: the scheduler's nanoseconds, in ms.
double cpuMs(pid_t pid) {
    double nanoseconds = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double running = 0;
        if (schedstat >> running) nanoseconds += running;
    }
    return nanoseconds / 1e6;
}

pid_t start(char** program) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("Das Programm lässt sich nicht starten.");
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Our output carries the figures only.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(program[0], program);
        std::fprintf(stderr, "%s lässt sich nicht ausführen: %s\n", program[0],
                     std::strerror(errno));
        _exit(127);
    }
    return pid;
}

void waitForWindows(xcb_connection_t* connection, TitledWindows& windows, int childEnded,
                    const std::function<Moment()>& now) {
    const int xFd = xcb_get_file_descriptor(connection);
    while (!windows.allPainted()) {
        if (xcb_connection_has_error(connection)) {
            throw std::runtime_error("Die Verbindung zur Anzeige ist abgerissen.");
        }
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            windows.handle(*event, now);
            std::free(event);
            continue;
        }
        pollfd fds[] = {{xFd, POLLIN, 0}, {childEnded, POLLIN, 0}};
        const int ready = poll(fds, 2, kTimeoutMs - static_cast<int>(now().wallMs));
        if (ready == 0) throw std::runtime_error("Die Fenster erschienen nicht rechtzeitig.");
        if (ready < 0 && errno != EINTR) throw std::runtime_error("Das Warten schlug fehl.");
        if (fds[1].revents & POLLIN) {
            throw std::runtime_error("Das Programm endete, bevor seine Fenster gezeichnet waren.");
        }
    }
}

void report(pid_t pid, const TitledWindows& windows) {
    std::printf("pid %d\n", static_cast<int>(pid));
    for (const WatchedWindow& window : windows.watched()) {
        std::printf("%s\t%u\t%.1f\t%.1f\t%.1f\t%.1f\n", window.title.c_str(), window.window,
                    window.mapped->wallMs, window.mapped->cpuMs, window.painted->wallMs,
                    window.painted->cpuMs);
    }
    std::fflush(stdout);
    // The caller reads up to the end of our output; the program lives on after that.
    std::fclose(stdout);
}

int run(int argc, char** argv) {
    int separator = 1;
    while (separator < argc && std::string(argv[separator]) != "--") ++separator;
    if (separator == 1 || separator + 1 >= argc) {
        throw std::runtime_error(
            "Aufruf: bench_start_watch TITEL [TITEL...] -- PROGRAMM [ARGUMENTE...]");
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        throw std::runtime_error("Keine Verbindung zur Anzeige (DISPLAY).");
    }
    TitledWindows windows(connection, std::vector<std::string>(argv + 1, argv + separator));

    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, nullptr);
    const int childEnded = signalfd(-1, &childSignal, SFD_CLOEXEC);

    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = start(argv + separator + 1);
    // Woken before the program when its window's events arrive, the watcher reads the program's
    // CPU time at that moment rather than after the program has gone on with work after its
    // frame; the program keeps its own priority.
    if (setpriority(PRIO_PROCESS, 0, kWatcherNice) != 0) {
        std::fprintf(stderr, "bench_start_watch: ohne Vorrang (%s), die Zeiten liegen später\n",
                     std::strerror(errno));
    }
    const auto now = [&] {
        const std::chrono::duration<double, std::milli> wall =
            std::chrono::steady_clock::now() - started;
        return Moment{wall.count(), cpuMs(pid)};
    };
    try {
        waitForWindows(connection, windows, childEnded, now);
    } catch (...) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        throw;
    }
    xcb_disconnect(connection);
    report(pid, windows);
    waitpid(pid, nullptr, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_start_watch: %s\n", error.what());
        return 1;
    }
}
