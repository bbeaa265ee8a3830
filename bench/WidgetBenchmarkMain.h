#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

// The main of a benchmark program with widgets: its benchmarks run inside the application object
// App, offscreen unless QT_QPA_PLATFORM names a platform.
template <typename App>
int runWidgetBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
