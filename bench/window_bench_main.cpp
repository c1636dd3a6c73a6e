// The main of the benchmark programs that need the window layer: an application object
// (offscreen unless the environment names a platform) around the benchmark run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/ui/App.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
