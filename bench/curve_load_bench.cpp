// Loading and saving a 50 MB path file, against reading and writing the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/NumberText.h"
#include "geometry/Curve.h"

namespace {

constexpr std::size_t kFileBytes = 50u << 20;

// A path file of about 50 MB of full-precision values, written once per run.
const std::string& bigPathFile() {
    static const std::string name = [] {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("quill_curve_bench_" + std::to_string(::getpid()) + ".curve"))
                                     .string();
        quill::kCurve curve;
        std::size_t bytes = 0;
        for (int i = 0; bytes < kFileBytes; ++i) {
            const double x = 1.0 / (i + 3), y = -i * 0.0001234567891234;
            curve.AddPoint(x, y);
            bytes += quill::formatPathNumber(x, '.').size() + quill::formatPathNumber(y, '.').size() + 4;
        }
        curve.Spam(path, '.');
        return path;
    }();
    return name;
}

void BM_ReadBytes(benchmark::State& state) {
    std::string buffer(kFileBytes + (1u << 20), '\0');
    for (auto _ : state) {
        std::FILE* f = std::fopen(bigPathFile().c_str(), "rb");
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_LoadPath(benchmark::State& state) {
    for (auto _ : state) {
        quill::kCurve curve;
        curve.Load(bigPathFile(), '.');
        benchmark::DoNotOptimize(curve.GetLength());
    }
}
BENCHMARK(BM_LoadPath)->Unit(benchmark::kMillisecond);

void BM_SavePath(benchmark::State& state) {
    quill::kCurve curve;
    curve.Load(bigPathFile(), '.');
    const std::string out = bigPathFile() + ".out";
    for (auto _ : state) curve.Spam(out, '.');
    std::remove(out.c_str());
}
BENCHMARK(BM_SavePath)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::remove(bigPathFile().c_str());
    return 0;
}
