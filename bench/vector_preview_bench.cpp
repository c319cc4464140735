// The vector preview against the documents it shows: the default run's and the largest real
// one (tbSteps 200, grain 200: 199 bands of 200 cells, 39,800 patches), painted at the view's
// size, 600 x 600, on the worker thread; and the copy of the document the event thread makes
// to hand it over. Reference: one memcpy of the written SVG text's bytes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "output/Svg.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"
#include "window/VectorPreview.h"

namespace {

struct Document {
    std::unique_ptr<quill::kSVG> svg;
    quill::SvgWriteOptions options;
    QByteArray text;
};

// The document of a real run with the window's default settings, or with steps and grain set.
const Document& document(int steps, int grain) {
    static std::map<std::pair<int, int>, Document> made;
    Document& d = made[{steps, grain}];
    if (d.svg) return d;
    static QTemporaryDir folder;
    quill::test::FakeHost host(QFile::encodeName(folder.filePath(QStringLiteral("quillora"))).toStdString());
    quill::Studio studio(host);
    studio.FormCreate();
    if (steps) studio.panel().trackBar("tbSteps").setPosition(steps);
    if (grain) studio.panel().trackBar("tbGrainStart").setPosition(grain);
    studio.panel().checkBox("cbDrawEachStep").setChecked(false);
    studio.DrawOrStop();
    d.svg = std::make_unique<quill::kSVG>(studio.svg());
    d.options = studio.svgWriteOptions();
    const QString base = folder.filePath(QStringLiteral("doc"));
    d.svg->WriteToFile(QFile::encodeName(base).toStdString(), d.options);
    QFile file(base + ".svg");
    file.open(QIODevice::ReadOnly);
    d.text = file.readAll();
    return d;
}

void args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"steps", "grain"})
        ->Args({0, 0})
        ->Args({200, 200})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// What the window does for one preview, on its worker thread.
void BM_PreviewPainted(benchmark::State& state) {
    const Document& d = document(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(quill::paintDocument(*d.svg, d.options, QSize(600, 600)));
    state.counters["svg_MB"] = static_cast<double>(d.text.size()) / 1e6;
}
BENCHMARK(BM_PreviewPainted)->Apply(args);

// The copy of the document the window makes on its own thread before handing it over.
void BM_PreviewCopyOnEventThread(benchmark::State& state) {
    const Document& d = document(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(std::make_shared<const quill::kSVG>(*d.svg));
}
BENCHMARK(BM_PreviewCopyOnEventThread)->Apply(args);

// Reference: one memcpy of the SVG text's bytes.
void BM_ReferenceMemcpy(benchmark::State& state) {
    const Document& d = document(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<char> to(static_cast<std::size_t>(d.text.size()));
    for (auto _ : state) {
        std::memcpy(to.data(), d.text.constData(), to.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceMemcpy)->Apply(args);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
