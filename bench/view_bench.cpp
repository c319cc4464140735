// The window's side of "Draw each step?": a heavy run (3000 x 3000, 200 steps, grain 200,
// limit 10) that shows its picture after every step through the view's scaled picture,
// against the same run shown only where the run always shows it (first step and end).
// - "cells": the view recomputes the cells over the pixels the canvas notes as changed;
// - "rows": the way it was done before, whole view rows over every changed bitmap row.
// Each pass is painted (the view's update) on every show: no frame-rate limit, the worst
// case. Ratios: cells_over_without (goal: at most 1.2) and rows_over_without.
#include <benchmark/benchmark.h>

#include <time.h>

#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "output/Svg.h"
#include "window/ScaledPicture.h"

namespace {

using quill::Canvas;

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

enum class Show { Without, Cells, Rows };

class ViewHooks : public quill::RunHooks {
public:
    ViewHooks(Canvas& c, quill::VertexRecorder& r, Show show, quill::ScaledPicture& view)
        : canvas_(c), recorder_(r), show_(show), view_(view) {
        live_.wobbleRotation = true;
        live_.ellipseWidth = live_.ellipseHeight = 1;
        live_.mouseX = live_.mouseY = 300;
    }
    quill::LiveSettings liveSettings() override { return live_; }
    int pathPoints() override { return 0; }
    const quill::CurveSampler* curve() override { return nullptr; }
    quill::VertexRecorder* recorder() override { return &recorder_; }
    void advanceProgress() override {}
    void resetProgress() override {}
    bool drawEachStep() override { return show_ != Show::Without; }
    void showPicture() override {
        const auto [first, last] = canvas_.drawArrayOnImage();
        if (show_ == Show::Rows) view_.markRows(first, last);
        benchmark::DoNotOptimize(view_.update(canvas_.bitmap, show_ == Show::Rows).constBits());
    }
    void processEvents() override {}
    void showMessage(const std::string&) override {}

private:
    Canvas& canvas_;
    quill::VertexRecorder& recorder_;
    Show show_;
    quill::ScaledPicture& view_;
    quill::LiveSettings live_;
};

quill::DrawParameters heavy() {
    quill::DrawParameters p;
    p.style = 1;
    p.n = quill::stepCount(200);
    p.stopIndex = quill::stopIndexFor(p.n, 100);
    p.pathAx = -2;
    p.pathBx = 2;
    p.moveRotation = true;
    p.radiusStart = 0.5;
    p.radiusEnd = 1.75;
    p.smoothStart = p.smoothEnd = 2;
    p.scaleStart = p.scaleEnd = 2;
    p.limitStart = p.limitEnd = 10;
    p.grainStart = p.grainEnd = 200;
    p.colourStart[0] = 255;
    p.colourEnd[2] = 255;
    p.amountStart = p.amountEnd = 5;
    p.alternateColouring = true;
    p.ellipseA = p.ellipseB = 3.141592653589793;
    return p;
}

double runSeconds(Canvas& canvas, Show show) {
    const quill::DrawParameters p = heavy();
    canvas.store.fill(255);
    canvas.drawArrayOnImage();
    quill::ScaledPicture view(600);
    view.update(canvas.bitmap);
    quill::kSVG svg(p.n, static_cast<int>(3 * p.grainStart));
    ViewHooks hooks(canvas, svg, show, view);
    quill::RunState state;
    state.running = true;
    const double t0 = cpuNow();
    quill::runDraw(canvas, p, quill::FrameValues{}, state, hooks);
    return cpuNow() - t0;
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
