// Writing the largest SVG document (tbSteps 3000, tbGrainStart 200: 8998 polygons of 600
// vertices, Bezier form, close, fill and strokes ticked) against one fwrite of the same number
// of bytes, and the peak memory of the process while writing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "output/Svg.h"

namespace {

constexpr int kPolygons = 3 * 3000 - 2;
constexpr int kVertices = 3 * 200;

std::string scratch(const char* what) {
    return (std::filesystem::temp_directory_path() / ("quill_svg_bench_" + std::to_string(::getpid()) + what))
        .string();
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A sweep of wobbly outlines across the plane, each vertex with its own colour, the way a run
// fills the document.
const quill::kSVG& document() {
    static const std::unique_ptr<quill::kSVG> svg = [] {
        auto s = std::make_unique<quill::kSVG>(kPolygons, kVertices);
        for (int i = 0; i < kPolygons; ++i) {
            const double t = static_cast<double>(i) / kPolygons;
            for (int j = 0; j < kVertices; ++j) {
                const double theta = 6.283185307179586 * j / kVertices;
                const double r = (0.5 + 1.5 * t) * (1 - std::sin(theta * 7) / 8);
                s->recordVertex(i, j, -2 + 4 * t + r * std::cos(theta), r * std::sin(theta),
                                static_cast<std::uint32_t>((i * 7 % 256) * 65536 + (j % 256) * 256 + 40));
            }
        }
        return s;
    }();
    return *svg;
}

std::uintmax_t writtenBytes = 0;

void BM_WriteLargestDocument(benchmark::State& state) {
    const quill::kSVG& svg = document();
    const double documentMegabytes = static_cast<double>(kPolygons) * kVertices *
                                     (sizeof(quill::kCoord) + sizeof(quill::VertexColor)) / 1048576.0;
    quill::SvgWriteOptions options;
    options.bezier = options.close = options.fill = options.strokes = true;
    const std::string name = scratch("_doc");
    for (auto _ : state) svg.WriteToFile(name, options);
    writtenBytes = std::filesystem::file_size(name + ".svg");
    std::filesystem::remove(name + ".svg");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writtenBytes));
    state.counters["file_MB"] = static_cast<double>(writtenBytes) / 1048576.0;
    state.counters["document_MB"] = documentMegabytes;
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_WriteLargestDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

// The physical reference: the same number of bytes in one fwrite to a new file.
void BM_OneFwriteOfTheSameBytes(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(writtenBytes);
    auto bytes = std::make_unique<char[]>(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('0' + i % 10);
    const std::string name = scratch("_ref.svg");
    for (auto _ : state) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (!f || std::fwrite(bytes.get(), 1, size, f) != size || std::fclose(f) != 0) {
            state.SkipWithError("reference write failed");
            break;
        }
    }
    std::filesystem::remove(name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_OneFwriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
