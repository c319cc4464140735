// The window's side of "Draw each step?": a heavy run (3000 x 3000, 200 steps, grain 200,
// limit 10) that shows its picture after every step through the view's scaled picture,
// against the same run shown only where the run always shows it (first step and end).
// - "cells": the view recomputes the cells over the pixels the canvas notes as changed;
// - "rows": the way it was done before, whole view rows over every changed bitmap row.
// Each pass is painted (the view's update) on every show: no frame-rate limit, the worst
// case. Ratios: cells_over_without (goal: at most 1.2) and rows_over_without.
#include <benchmark/benchmark.h>
#include <time.h>

#include "BenchRun.h"
#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "output/Svg.h"
#include "window/ScaledPicture.h"

namespace {

using quill::Canvas;

enum class Show { Without, Cells, Rows };

// The window's view, redrawn whenever the run shows the picture.
class ViewHooks : public quill::bench::BenchHooks {
public:
    ViewHooks(Canvas& c, quill::VertexRecorder& r, Show show, quill::ScaledPicture& view)
        : BenchHooks(c, &r, show != Show::Without), show_(show), view_(view) {}
    void showPicture() override {
        const auto [first, last] = canvas_.drawArrayOnImage();
        if (show_ == Show::Rows) view_.markRows(first, last);
        benchmark::DoNotOptimize(view_.update(canvas_.bitmap, show_ == Show::Rows).constBits());
    }

private:
    Show show_;
    quill::ScaledPicture& view_;
};

double runSeconds(Canvas& canvas, Show show) {
    const quill::DrawParameters p = quill::bench::firstStartParameters(200, 200, 10);
    canvas.store.fill(255);
    canvas.drawArrayOnImage();
    quill::ScaledPicture view(600);
    view.update(canvas.bitmap);
    quill::kSVG svg(p.n, static_cast<int>(3 * p.grainStart));
    ViewHooks hooks(canvas, svg, show, view);
    quill::RunState state;
    state.running = true;
    const double t0 = quill::bench::threadCpuSeconds();
    quill::runDraw(canvas, p, quill::FrameValues{}, state, hooks);
    return quill::bench::threadCpuSeconds() - t0;
}

void BM_EachStepView3000(benchmark::State& state) {
    Canvas canvas;
    canvas.setDimensions(3000, 3000);
    double without = 0, cells = 0, rows = 0;
    for (auto _ : state) {
        without += runSeconds(canvas, Show::Without);
        cells += runSeconds(canvas, Show::Cells);
        rows += runSeconds(canvas, Show::Rows);
    }
    state.counters["without_s"] = without / state.iterations();
    state.counters["cells_s"] = cells / state.iterations();
    state.counters["rows_s"] = rows / state.iterations();
    state.counters["cells_over_without"] = cells / without;
    state.counters["rows_over_without"] = rows / without;
}
BENCHMARK(BM_EachStepView3000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
