// The plotter export on the twelve examples (each 200 steps at grain 200: 598 outlines of 600
// vertices, 358,800 vertices in all), drawn headlessly by the Studio as the window draws them.
//
// BM_PenUpTravel: per example, outlines and rails, one pen and three (k-means from the run's
// colours), the optimised pen-up travel against the step order's and against a yardstick that
// sorts the same lines greedily by their end points only (a closed line entered at its seam),
// as the common plotter tools do. Goals: both ratios at most 1; well under half of the
// yardstick on outlines. Beside them a lower bound that no order of the same lines can travel
// below (penUpLowerBound, the largest of its bounds), the optimised travel over it and the
// bound over the yardstick (above one half, half the yardstick cannot be reached); the run
// fails should the bound ever exceed the travel.
//
// BM_Optimise: simplifying, joining and ordering every outline of an example (no thinning:
// all 358,800 vertices) on one thread with the default pass budget; goal at most 1 s.
// BM_MakePlot: the whole export but the writing, the same lines.
//
// BM_RunRecord/document|recorder: a run of 598 steps at grain 200 on one thread, its vertices
// recorded by the document alone and with the plot's recorder in front of it, as the Studio
// runs now; goal: no difference beyond the noise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchRun.h"
#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "engine/EngineFakes.h"
#include "output/Svg.h"
#include "panel/ControlPanel.h"
#include "plot/PenPath.h"
#include "plot/PenPathBound.h"
#include "plot/Plot.h"
#include "plot/PlotLines.h"
#include "studio/Examples.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace {

using namespace quill;

// The run's record as the window keeps it: the Studio's own, from its draw.
PlotSource drawExample(const std::string& name) {
    test::TempDir dir;
    test::FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    const std::vector<ExampleRecipe> examples = listExamples(std::string(QUILL_SOURCE_DIR) + "/examples");
    const auto example =
        std::find_if(examples.begin(), examples.end(), [&](const auto& e) { return e.name == name; });
    if (example == examples.end() || !studio.guarded([&] { openExample(studio, *example); }))
        throw std::runtime_error("cannot open example " + name);
    if (!studio.guarded([&] { studio.DrawOrStop(); })) throw std::runtime_error("cannot draw " + name);
    return studio.plotSource();
}

const PlotSource& exampleSource(const std::string& name) {
    static std::map<std::string, PlotSource> sources;
    auto found = sources.find(name);
    if (found == sources.end()) found = sources.emplace(name, drawExample(name)).first;
    return found->second;
}

// The yardstick: from the origin, always the line whose nearer end point is nearest, drawn
// from that end; a closed line's only end is its seam.
double endPointGreedy(const std::vector<Polyline>& lines) {
    std::vector<char> done(lines.size(), 0);
    PagePoint pen;
    double travel = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        double best = 1e300;
        std::size_t bestLine = 0;
        bool fromLast = false;
        for (std::size_t m = 0; m < lines.size(); ++m) {
            if (done[m]) continue;
            const double first = distance(pen, lines[m].points.front());
            if (first < best) best = first, bestLine = m, fromLast = false;
            if (!lines[m].closed) {
                const double last = distance(pen, lines[m].points.back());
                if (last < best) best = last, bestLine = m, fromLast = true;
            }
        }
        done[bestLine] = 1;
        travel += best;
        const Polyline& line = lines[bestLine];
        pen = line.closed ? line.points.front() : fromLast ? line.points.front() : line.points.back();
    }
    return travel;
}

const char* const kExamples[] = {"circles-wave", "ellipses-rosette", "epitrochoid-rainbow", "flower-path",
                                 "line-lens",    "lissajous-knot",   "lissajous-path",      "sine-bloom",
                                 "tan-vortex",   "test-ribbons",     "trefoil-path",        "vondu-veil"};

void penUpTravel(benchmark::State& state, const std::string& name, PlotMode mode, int pens) {
    PlotOptions options;
    options.mode = mode;
    options.pensFromRun = pens == 1 ? 0 : pens;
    const PlotSource& source = exampleSource(name);
    PlotResult plot;
    for (auto _ : state) plot = makePlot(source, options, "");
    // The yardstick and the bound take the same simplified and joined lines as the
    // optimisation, each pen's from the origin.
    double yardstick = 0, bound = 0;
    const PlotLines lines = plotLines(source, options);
    for (std::size_t i = 0; i < lines.pens.size(); ++i) {
        const std::vector<Polyline> path =
            joinLines(simplifyLines(lines.pens[i].lines, options.tolerance), options.tolerance);
        yardstick += endPointGreedy(path);
        bound += penUpLowerBound(path, plot.report.layers[i].optimised.penUp).best();
    }
    const PlotFigures& total = plot.report.total.optimised;
    if (bound > total.penUp * (1 + 1e-9)) state.SkipWithError("the lower bound exceeds the optimised travel");
    state.counters["optimised_mm"] = total.penUp;
    state.counters["step_order_mm"] = plot.report.total.stepOrder.penUp;
    state.counters["yardstick_mm"] = yardstick;
    state.counters["over_step_order"] = total.penUp / plot.report.total.stepOrder.penUp;
    state.counters["over_yardstick"] = total.penUp / yardstick;
    state.counters["lower_bound_mm"] = bound;
    state.counters["over_lower_bound"] = total.penUp / bound;
    state.counters["bound_over_yardstick"] = bound / yardstick;
    state.counters["lines_kept"] = static_cast<double>(plot.report.total.kept);
    state.counters["polylines"] = static_cast<double>(total.polylines);
}

// Every outline of the example, none thinned out, on one pen.
PlotOptions everyOutline() {
    PlotOptions options;
    options.spacing = 0;
    return options;
}

void BM_Optimise(benchmark::State& state, const std::string& name) {
    const PlotOptions options = everyOutline();
    const PlotLines lines = plotLines(exampleSource(name), options);
    std::size_t vertices = 0;
    for (const Polyline& line : lines.pens[0].lines) vertices += line.points.size();
    double cpu = 0;
    std::vector<Polyline> path;
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        path = orderLines(joinLines(simplifyLines(lines.pens[0].lines, options.tolerance), options.tolerance),
                          options.passes);
        cpu += bench::threadCpuSeconds() - start;
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(vertices);
    std::size_t after = 0;
    for (const Polyline& line : path) after += line.points.size();
    state.counters["points_after"] = static_cast<double>(after);
    state.counters["polylines"] = static_cast<double>(path.size());
}

void BM_MakePlot(benchmark::State& state, const std::string& name) {
    const PlotOptions options = everyOutline();
    const PlotSource& source = exampleSource(name);
    double cpu = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        benchmark::DoNotOptimize(makePlot(source, options, ""));
        cpu += bench::threadCpuSeconds() - start;
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}

// A run as the Studio makes one of sine-bloom's size, its vertices to the document, with or
// without the plot's recorder in front.
void BM_RunRecord(benchmark::State& state, bool recorder) {
    DrawParameters p;
    p.style = DrawingStyle::SineWobble;
    p.n = stepCount(200);
    p.stopIndex = stopIndexFor(p.n, 100);
    p.pathAx = -1.5, p.pathBx = 1.5, p.pathAy = -0.5, p.pathBy = 0.5;
    p.radiusStart = 0.3, p.radiusEnd = 1.2;
    p.bumpsStart = 3, p.bumpsEnd = 7;
    p.smoothStart = p.smoothEnd = 3;
    p.scaleStart = p.scaleEnd = 2;
    p.limitStart = p.limitEnd = 5;
    p.grainStart = p.grainEnd = 200;
    p.colourStart[0] = 200, p.colourEnd[2] = 200;
    p.amountStart = p.amountEnd = 10;
    p.iotaEnd = 2;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Canvas canvas;
        canvas.setDimensions(600, 600);
        canvas.store.fill(255);
        kSVG document(p.n, 600);
        PlotRunRecorder plot(&document, canvas, p.n, 600);
        struct Hooks : test::CountingHooks {
            VertexRecorder* to = nullptr;
            VertexRecorder* recorder() override { return to; }
        } hooks;
        hooks.to = recorder ? static_cast<VertexRecorder*>(&plot) : &document;
        RunState run;
        run.running = true;
        RunOptions options;
        options.threads = 1;
        state.ResumeTiming();
        const double start = bench::threadCpuSeconds();
        runDraw(canvas, p, FrameValues{}, run, hooks, options);
        cpu += bench::threadCpuSeconds() - start;
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}

const bool registered = [] {
    for (const bool recorder : {false, true})
        benchmark::RegisterBenchmark(recorder ? "BM_RunRecord/recorder" : "BM_RunRecord/document",
                                     BM_RunRecord, recorder)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    for (const char* name : kExamples) {
        for (const PlotMode mode : {PlotMode::Outlines, PlotMode::Rails})
            for (const int pens : {1, 3})
                benchmark::RegisterBenchmark(
                    (std::string("BM_PenUpTravel/") + name +
                     (mode == PlotMode::Rails ? "/rails/" : "/outlines/") + std::to_string(pens) + "pen")
                        .c_str(),
                    penUpTravel, std::string(name), mode, pens)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    }
    for (const char* name : kExamples) {
        benchmark::RegisterBenchmark((std::string("BM_Optimise/") + name).c_str(), BM_Optimise,
                                     std::string(name))
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_MakePlot/") + name).c_str(), BM_MakePlot,
                                     std::string(name))
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
