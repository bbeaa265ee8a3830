// How much of one core the brick window costs while a program drives the vehicle at 1x: brick
// time follows the wall clock from a timer, as the component's clock does, and the process's CPU
// time is read before and after. Run under Xvfb:
//   kiwa_brick_windowload [seconds] [--no-window]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/Simulation.h"
#include "tools/DemoPrograms.h"
#include "ui/BrickWindow.h"

using namespace vbrick;

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    const bool withWindow = !(argc > 2 && std::strcmp(argv[2], "--no-window") == 0);
    Simulation simulation(loadBuiltInScene(BuiltInScene::Arena), 1);
    startEndlessSquare(simulation.engine());
    QElapsedTimer wall;
    wall.start();
    BrickWindow window(simulation);
    if (withWindow) window.show();
    std::printf("window made and shown in %lld ms\n", wall.elapsed());
    wall.restart();
    qint64 advancedMs = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        const qint64 due = wall.elapsed() - advancedMs;
        simulation.advance(static_cast<int>(due));
        advancedMs += due;
        window.checkForChanges();
    });
    clock.start(10);

    double cpuAtStart = 0.0;
    qint64 wallAtStart = 0;
    // The first two seconds, start-up included, are not counted.
    QTimer::singleShot(2000, [&] {
        cpuAtStart = cpuSeconds();
        wallAtStart = wall.elapsed();
    });
    QTimer::singleShot(2000 + seconds * 1000, [&] {
        const double cpu = cpuSeconds() - cpuAtStart;
        const double elapsed = (wall.elapsed() - wallAtStart) / 1000.0;
        std::printf(
            "%s: %.2f s CPU in %.2f s = %.1f %% of one core; brick time %.1f s, "
            "vehicle at (%.1f, %.1f)\n",
            withWindow ? "window open" : "no window", cpu, elapsed, 100.0 * cpu / elapsed,
            simulation.nowMs() / 1000.0, simulation.world().pose().x, simulation.world().pose().y);
        app.quit();
    });
    return app.exec();
}
