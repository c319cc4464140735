// The PNG encoder (each row's filter worked out ahead of the writing, on one thread or
// several) against the encoder it replaced (support/PngReference.h: libpng tries every filter
// on every row that does not repeat the row above) and against libpng trying every filter on
// every row, interleaved, on 3000 x 3000 pictures (see picture()):
// - one thread, in this thread's CPU time: "kept_over_new" and "plain_over_new";
// - two threads, in wall time against the one-thread encoder's wall time: "one_over_two".
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "BenchRun.h"
#include "output/PngFile.h"
#include "output/Svg.h"
#include "support/PngReference.h"

namespace {

using quill::Bitmap;
using quill::bench::threadCpuSeconds;

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// 0: white with ten small marks (the renderer's one-step picture: nearly every row repeats
// the row above); 1: white with a figure over most rows; 2: noise, where no row repeats;
// 3: the heavy run's picture (3000 x 3000, 200 steps, grain 200, limit 10).
Bitmap picture(int kind) {
    if (kind == 3) {
        const quill::DrawParameters p = quill::bench::firstStartParameters(200, 200, 10);
        quill::Canvas& canvas = quill::bench::canvasOf(3000);
        canvas.store.fill(255);
        quill::kSVG svg(p.n, 600);
        quill::bench::BenchHooks hooks(canvas, &svg, false);
        quill::RunState state;
        state.running = true;
        quill::runDraw(canvas, p, quill::FrameValues{}, state, hooks);
        return canvas.bitmap;
    }
    Bitmap b;
    b.width = 3000;
    b.height = 3000;
    b.pixels.assign(std::size_t{3000} * 3000 * 3, 255);
    if (kind == 2) {
        std::mt19937 rng(7);
        for (auto& v : b.pixels) v = static_cast<std::uint8_t>(rng());
        return b;
    }
    const int points = kind == 0 ? 10 : 20000;
    for (int t = 0; t < points; ++t) {
        const double a = kind == 0 ? t * 0.628 : t * 0.0031;
        const int x = 1500 + static_cast<int>(1200 * std::cos(a) * std::sin(t * 0.0007 + 0.5));
        const int y = 1500 + static_cast<int>(1200 * std::sin(a));
        for (int dy = 0; dy < 2; ++dy) {
            std::uint8_t* p = b.row(y + dy) + 3 * x;
            p[0] = static_cast<std::uint8_t>(t % 200);
            p[1] = 60;
            p[2] = static_cast<std::uint8_t>(255 - t % 90);
        }
    }
    return b;
}

void BM_Png3000(benchmark::State& state) {
    const Bitmap b = picture(static_cast<int>(state.range(0)));
    double plain = 0, kept = 0, now = 0, oneWall = 0, twoWall = 0;
    int turn = 0;  // the order turns, so none always runs on a warm cache
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            switch ((k + turn) % 4) {
                case 0: {
                    const double t0 = threadCpuSeconds();
                    benchmark::DoNotOptimize(quill::encodePngPlain(b).size());
                    plain += threadCpuSeconds() - t0;
                    break;
                }
                case 1: {
                    const double t0 = threadCpuSeconds();
                    benchmark::DoNotOptimize(quill::reference::encodePng(b).size());
                    kept += threadCpuSeconds() - t0;
                    break;
                }
                case 2: {
                    const double t0 = threadCpuSeconds(), w0 = wallSeconds();
                    benchmark::DoNotOptimize(quill::encodePng(b, {}, 1).size());
                    now += threadCpuSeconds() - t0;
                    oneWall += wallSeconds() - w0;
                    break;
                }
                default: {
                    const double w0 = wallSeconds();
                    benchmark::DoNotOptimize(quill::encodePng(b, {}, 2).size());
                    twoWall += wallSeconds() - w0;
                }
            }
        }
        ++turn;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["plain_s"] = plain / runs;
    state.counters["kept_s"] = kept / runs;
    state.counters["new_s"] = now / runs;
    state.counters["two_wall_s"] = twoWall / runs;
    state.counters["kept_over_new"] = kept / now;
    state.counters["plain_over_new"] = plain / now;
    state.counters["one_over_two"] = oneWall / twoWall;
}
BENCHMARK(BM_Png3000)->DenseRange(0, 3)->ArgNames({"kind"})->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
