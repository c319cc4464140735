// Picture > Randomise without the window: the values of a seed, fitted to the picture by trial
// runs, against the run that then draws them (the live run's share of a Ctrl+R). Thread CPU
// time, seeds 1 to 20, each style at the first start's path and scale (where the fit works
// hardest) and on its example.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "BenchRun.h"
#include "studio/Examples.h"
#include "studio/Randomise.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace {

const char* const kStyles[] = {"sine",     "tan",       "line", "circles",
                               "ellipses", "lissajous", "test", "vondu1383"};

// The first shipped example of a style drawn without a path file.
quill::ExampleRecipe exampleOf(const std::string& style) {
    for (const quill::ExampleRecipe& e : quill::listExamples(std::string(QUILL_SOURCE_DIR) + "/examples")) {
        std::ifstream in(e.settings);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("style=", 0) == 0 && line.substr(6, line.find_last_not_of('\r') - 5) == style &&
                e.path.empty())
                return e;
    }
    return {};
}

void BM_Randomise(benchmark::State& state) {
    const std::string style = kStyles[state.range(0)];
    const bool onExample = state.range(1) != 0;
    state.SetLabel(style + (onExample ? " on its example" : " at first start"));
    quill::test::TempDir dir;
    quill::test::FakeHost host(dir.file("quillora"));
    quill::Studio studio(host);
    studio.FormCreate();
    studio.setRunThreads(1);
    if (onExample) {
        quill::openExample(studio, exampleOf(style));
    } else {
        studio.panel().list(quill::comboStyleSelector).choose(static_cast<int>(state.range(0)));
        studio.comboStyleSelectorChange();
    }
    double fit = 0, worst = 0, run = 0;
    int seeds = 0;
    for (auto _ : state) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed, ++seeds) {
            double t0 = quill::bench::threadCpuSeconds();
            quill::randomiseControls(studio, seed, quill::RandomiseWhat::ShapeAndColour);
            const double ms = (quill::bench::threadCpuSeconds() - t0) * 1000;
            fit += ms;
            worst = std::max(worst, ms);
            t0 = quill::bench::threadCpuSeconds();
            studio.guarded([&] { studio.liveRun(); });
            run += (quill::bench::threadCpuSeconds() - t0) * 1000;
        }
    }
    state.counters["randomise_ms"] = fit / seeds;
    state.counters["randomise_ms_max"] = worst;
    state.counters["run_ms"] = run / seeds;
}
BENCHMARK(BM_Randomise)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->ArgNames({"style", "example"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
