// The longest download, the two-sensor follower's 37 calls, from Kiwa's handler through the
// proxy into the virtual brick, on Kiwa's window built offscreen with the virtual brick.
#include <benchmark/benchmark.h>

#include <memory>

#include "SpiritOperations.h"
#include "Unit1.h"
#include "WidgetBenchmarkMain.h"
#include "ole/Apartment.h"
#include "ole/ComponentRegistry.h"
#include "ole/OleControl.h"
#include "plugin/VirtualBrickObject.h"
#include "vcl/Application.h"

namespace {

void downloadTheTwoSensorFollower(benchmark::State& state) {
    OleApartment apartment;
    vbrick::VirtualBrickObject* object = nullptr;
    // The class must be registered before the form is built, since building it creates the
    // component. The factory keeps a borrowed pointer in object and hands ownership to its caller.
    ComponentRegistry::instance().registerClass(CLASS_Spirit, [&object] {
        auto created = std::make_unique<vbrick::VirtualBrickObject>(vbrick::VirtualBrickOptions{
            .scene = vbrick::BuiltInScene::TwoSensorLine, .seed = 1, .presented = false});
        object = created.get();
        return created;
    });
    auto form = std::make_unique<TForm1>();
    TOleControl::createWindowHandles(form.get());
    // Stopping the brick's clock keeps its simulation from running on its own beside the timed
    // downloads.
    object->brick().clock().stop();
    for (auto _ : state) form->Label16Click(nullptr);
    // Slot 4, task 0 is where Label16Click records, so an empty task there means the loop timed
    // refused downloads.
    if (object->brick().simulation().engine().storedTask(4, 0).empty()) {
        state.SkipWithError("nothing was downloaded");
    }
    // The program body makes 32 calls; LinkOpen, ProgramSlot, TaskBegin, TaskEnd and the closing
    // SoundPreset bring it to 37.
    constexpr int kCalls = 37;
    state.counters["calls_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCalls, benchmark::Counter::kIsRate);
    // Destroys the form while the apartment still exists; object must not be used after this.
    form.reset();
    ComponentRegistry::instance().unregisterClass(CLASS_Spirit);
}
BENCHMARK(downloadTheTwoSensorFollower)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks<TApplication>(argc, argv);
}
