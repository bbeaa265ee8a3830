// What one frame of the brick window costs in CPU time, so that changes to its painting can be
// compared: the real window on a simulation, shown on the offscreen platform, where Qt paints
// into an image through the same repaint manager and paint events as on a desktop. Each frame
// is one tick of the brick clock at 1x: a tick of brick ms advanced, the window told as the clock
// tells it, and Qt left to paint what the window marked. The obstacle program drives the
// vehicle in the arena, with the window at the size it gets on a 1920x1080 screen (state and
// chart beside and below the scene) and on a 1366x768 one (tabs below the scene). A third
// benchmark times a tick that finds the standing vehicle's window with nothing to show.
//
// The figures are process CPU time, which counts Qt's helper threads too; compare them with
// each other in one run, not across machines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <memory>

#include "DownloadProgram.h"
#include "ProgramFiles.h"
#include "SpiritOperations.h"
#include "WidgetBenchmarkMain.h"
#include "component/BrickClock.h"
#include "component/BrickDispatch.h"
#include "sim/Simulation.h"
#include "ui/BrickWindow.h"
#include "world/BuiltInScenes.h"

namespace {

constexpr int kTickMs = vbrick::BrickClock::kIntervalMs;
// Client sizes the window takes beside Kiwa under a window manager, as measured on those screens.
constexpr QSize kWideClient(848, 870);
constexpr QSize kNarrowClient(294, 743);
// The first frames draw the floor, the vehicle's pictures and the texts' layouts into caches.
constexpr int kWarmUpFrames = 60;
// A window whose frames found nothing changed this many times in a row rests (BrickWindow.cpp
// waits 30), and then only compares a glance of the simulation at each tick.
constexpr int kWarmUpIdleTicks = 45;
// Kiwa downloads "BIS HINDERNIS FAHREN (5 x)" into slot 2 as task 0 and starts task 0 there.
constexpr std::int16_t kObstacleSlot = 2;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int painted = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++painted;
        return QObject::eventFilter(watched, event);
    }
};

// Delivers the update requests the window's parts posted, so that Qt paints them now.
void letQtPaint() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The brick window on its own simulation, told of every call as Kiwa's virtual brick tells it.
struct ShownWindow {
    vbrick::Simulation simulation{vbrick::loadBuiltInScene(vbrick::BuiltInScene::Arena), 1};
    vbrick::BrickDispatch brick{simulation};
    vbrick::BrickWindow window{simulation};
    PaintCounter scenePaints;
    // Every part's paint events, the scene's among them.
    PaintCounter widgetPaints;
    QWidget* sceneView = nullptr;

    explicit ShownWindow(QSize client) {
        brick.addCallObserver([this](const vbrick::ReceivedCall& call) {
            window.callAnswered(call);
            window.checkForChanges();
        });
        window.callThrough(brick);
        window.resize(client);
        window.show();
        letQtPaint();
        sceneView = window.findChild<QWidget*>(QStringLiteral("sceneView"));
        if (sceneView) sceneView->installEventFilter(&scenePaints);
        window.installEventFilter(&widgetPaints);
        for (QWidget* part : window.findChildren<QWidget*>())
            part->installEventFilter(&widgetPaints);
    }

    void startCounting() {
        scenePaints.painted = 0;
        widgetPaints.painted = 0;
    }

    void reportPaints(benchmark::State& state) const {
        const double iterations = static_cast<double>(state.iterations());
        state.counters["frames_per_tick"] = scenePaints.painted / iterations;
        state.counters["widgets_painted_per_tick"] = widgetPaints.painted / iterations;
    }

    // What the window must look like before anything is timed; empty when it does.
    QString wrongLook(QSize client, bool wide) const {
        if (!sceneView) return QStringLiteral("the window has no scene view");
        if (window.size() != client) {
            return QStringLiteral("the window is %1 x %2, not %3 x %4")
                .arg(window.width())
                .arg(window.height())
                .arg(client.width())
                .arg(client.height());
        }
        if (window.isWide() != wide) {
            return wide ? QStringLiteral("the window is not wide")
                        : QStringLiteral("the window is not narrow");
        }
        return {};
    }

    // As Kiwa's handlers do: "Verbindung?", the program's button, then START.
    void startObstacleProgram() {
        downloadProgram(brick, kObstacleSlot, programCalls(QStringLiteral("obstacle")));
        invoke(brick, spirit::Op::SoundPreset, {Variant(std::int16_t{5})});
        startAgain();
    }

    void startAgain() {
        invoke(brick, spirit::Op::TaskRun, {Variant(std::int16_t{0})});
        letQtPaint();
    }

    bool programRuns() const { return simulation.engine().runningProgram().has_value(); }

    // One tick of the brick clock and the frame it brings.
    void tick() {
        simulation.advance(kTickMs);
        window.checkForChanges();
        letQtPaint();
    }
};

// The brick clock's pace at 1x on the wall clock. The window paces its frames by the wall
// clock and leaves out a tick that comes too early after its last frame; ticks in a tight loop
// would bring a frame only once a tick's interval of wall time and time mostly the ticks between
// them. The wait spins rather than sleeps: a core that slept for a tick comes back with cold
// caches and a low clock, by how much depends on what else the machine runs, and that spread the
// figures of one run by a quarter. Spinning, the texts also come every third frame, as the
// 100 ms of their pace say, whenever the wake-up would have fallen.
class WallPace {
public:
    void waitForTick() {
        const auto now = std::chrono::steady_clock::now();
        next_ = now - next_ < kInterval ? next_ + kInterval : now + kInterval;
        while (std::chrono::steady_clock::now() < next_) {
        }
    }

private:
    static constexpr std::chrono::milliseconds kInterval{kTickMs};
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

void framesWhileDriving(benchmark::State& state, QSize client, bool wide) {
    ShownWindow shown(client);
    if (const QString wrong = shown.wrongLook(client, wide); !wrong.isEmpty()) {
        state.SkipWithError(wrong.toStdString().c_str());
        return;
    }
    shown.startObstacleProgram();
    if (!shown.programRuns()) {
        state.SkipWithError("the obstacle program did not start");
        return;
    }
    WallPace pace;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        pace.waitForTick();
        if (!shown.programRuns()) shown.startAgain();
        shown.tick();
    }

    int restarts = 0;
    int ticksWithoutFrame = 0;
    shown.startCounting();
    for (auto _ : state) {
        // The wait and a restart are not part of a frame.
        state.PauseTiming();
        pace.waitForTick();
        if (!shown.programRuns()) {
            shown.startAgain();
            ++restarts;
            if (!shown.programRuns()) {
                state.SkipWithError("the obstacle program stopped and did not start again");
                continue;
            }
        }
        const int paintedBefore = shown.scenePaints.painted;
        state.ResumeTiming();
        shown.tick();
        if (shown.scenePaints.painted == paintedBefore) ++ticksWithoutFrame;
    }
    if (shown.scenePaints.painted == 0) state.SkipWithError("no frame of the scene was painted");
    shown.reportPaints(state);
    state.counters["ticks_without_frame"] = ticksWithoutFrame;
    state.counters["restarts"] = restarts;
}

void wideWhileDriving(benchmark::State& state) {
    framesWhileDriving(state, kWideClient, true);
}
void narrowWhileDriving(benchmark::State& state) {
    framesWhileDriving(state, kNarrowClient, false);
}
// Every tick waits for its moment on the wall clock, so the iterations are fixed: 300 frames
// take 10 s of wall time, of which only the frames are timed.
BENCHMARK(wideWhileDriving)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(300);
BENCHMARK(narrowWhileDriving)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(300);

void standingStill(benchmark::State& state) {
    ShownWindow shown(kWideClient);
    if (const QString wrong = shown.wrongLook(kWideClient, true); !wrong.isEmpty()) {
        state.SkipWithError(wrong.toStdString().c_str());
        return;
    }
    WallPace pace;
    for (int i = 0; i < kWarmUpIdleTicks; ++i) {
        pace.waitForTick();
        shown.tick();
    }
    if (shown.window.showsFrames()) {
        state.SkipWithError("the window's frames did not stop");
        return;
    }
    shown.startCounting();
    for (auto _ : state) shown.tick();
    if (!shown.simulation.resting()) state.SkipWithError("the brick did not rest");
    shown.reportPaints(state);
}
BENCHMARK(standingStill)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks<QApplication>(argc, argv);
}
