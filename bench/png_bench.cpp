// The PNG encoder with its quick filter choice (a row that repeats the row above is given
// libpng's choice for it) against libpng trying every filter on every row, interleaved, on
// 3000 x 3000 pictures (see picture()); the noise shows what the choice costs when it never
// helps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "BenchRun.h"
#include "output/PngFile.h"

namespace {

using quill::Bitmap;
using quill::bench::threadCpuSeconds;

// 0: white with ten small marks (the renderer's one-step picture: nearly every row repeats
// the row above); 1: white with a figure over most rows; 2: noise, where no row repeats.
Bitmap picture(int kind) {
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
    double plain = 0, quick = 0;
    bool plainFirst = true;  // the order alternates, so neither always runs on a warm cache
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool isPlain = (k == 0) == plainFirst;
            const double t0 = threadCpuSeconds();
            benchmark::DoNotOptimize((isPlain ? quill::encodePngPlain(b) : quill::encodePng(b)).size());
            (isPlain ? plain : quick) += threadCpuSeconds() - t0;
        }
        plainFirst = !plainFirst;
    }
    state.counters["plain_s"] = plain / state.iterations();
    state.counters["quick_s"] = quick / state.iterations();
    state.counters["plain_over_quick"] = plain / quick;
}
BENCHMARK(BM_Png3000)->DenseRange(0, 2)->ArgNames({"kind"})->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
