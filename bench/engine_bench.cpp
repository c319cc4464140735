// The drawing engine against physical references measured in the same process:
// - showing a 3000 x 3000 store (a full drawArrayOnImage) against a memcpy of the store's
//   bytes (216 MB);
// - a default run (Sine Wobble, 600 x 600, 148 steps, grain 10, draw each step);
// - a heavy run (3000 x 3000, 598 steps, grain 200, limit 10) without and with "Draw each
//   step?", the second reported as a ratio to the first. Its peak memory is best read alone:
//   /usr/bin/time -v engine_bench --benchmark_filter=HeavyRun3000/1
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "output/Svg.h"

namespace {

using quill::bench::BenchHooks;
using quill::bench::canvasOf;
using quill::bench::firstStartParameters;

using quill::Canvas;

std::size_t storeBytes(const Canvas& c) {
    return sizeof(double) * 3 * c.width() * c.height();
}

// memcpy of n bytes between two buffers touched beforehand; seconds per copy.
double memcpySeconds(std::size_t n, int repeats) {
    std::vector<char> from(n, 1), to(n, 2);
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
}

void BM_ShowWholeStore3000(benchmark::State& state) {
    Canvas& canvas = canvasOf(3000);
    canvas.store.fill(200.5);
    for (auto _ : state) {
        canvas.store.markAll();
        benchmark::DoNotOptimize(canvas.drawArrayOnImage());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * storeBytes(canvas)));
}
BENCHMARK(BM_ShowWholeStore3000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MemcpyOfTheStoreBytes3000(benchmark::State& state) {
    const std::size_t n = storeBytes(canvasOf(3000));
    std::vector<char> from(n, 1), to(n, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_MemcpyOfTheStoreBytes3000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same two, timed back to back, as one ratio.
void BM_ShowToMemcpyRatio3000(benchmark::State& state) {
    Canvas& canvas = canvasOf(3000);
    canvas.store.fill(200.5);
    double ratio = 0;
    for (auto _ : state) {
        const int repeats = 5;
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < repeats; ++r) {
            canvas.store.markAll();
            benchmark::DoNotOptimize(canvas.drawArrayOnImage());
        }
        const double show =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
        ratio = show / memcpySeconds(storeBytes(canvas), repeats);
    }
    state.counters["show_over_memcpy"] = ratio;
}
BENCHMARK(BM_ShowToMemcpyRatio3000)->Unit(benchmark::kMillisecond)->Iterations(3);

double runSeconds(int side, const quill::DrawParameters& p, bool eachStep) {
    Canvas& canvas = canvasOf(side);
    canvas.store.fill(255);
    canvas.drawArrayOnImage();
    quill::kSVG svg(p.n, static_cast<int>(3 * p.grainStart));
    BenchHooks hooks(canvas, &svg, eachStep);
    quill::RunState state;
    state.running = true;
    const auto t0 = std::chrono::steady_clock::now();
    quill::runDraw(canvas, p, quill::FrameValues{}, state, hooks);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_DefaultRun600(benchmark::State& state) {
    const quill::DrawParameters p = firstStartParameters(50, 10, 2);
    for (auto _ : state) state.SetIterationTime(runSeconds(600, p, true));
    state.counters["show_ref_memcpy_ms"] = memcpySeconds(storeBytes(canvasOf(600)), 20) * 1e3;
}
BENCHMARK(BM_DefaultRun600)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

double heavyWithout = 0;

void BM_HeavyRun3000(benchmark::State& state) {
    const bool eachStep = state.range(0) != 0;
    const quill::DrawParameters p = firstStartParameters(200, 200, 10);
    double total = 0;
    for (auto _ : state) {
        const double s = runSeconds(3000, p, eachStep);
        total += s;
        state.SetIterationTime(s);
    }
    const double mean = total / static_cast<double>(state.iterations());
    if (!eachStep) heavyWithout = mean;
    if (eachStep && heavyWithout > 0) state.counters["with_over_without"] = mean / heavyWithout;
}
BENCHMARK(BM_HeavyRun3000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
