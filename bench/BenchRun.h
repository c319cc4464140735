#pragma once
// What the run benchmarks share: the first start's settings, the window's side of a run
// without the window, and a clock that other processes on a shared machine do not inflate.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/DrawRun.h"

namespace quill::bench {

// This thread's CPU time in seconds, page faults included.
inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One picture per size for the whole process: the first touch of 216 MB costs more than
// what is measured, and is no part of it.
inline Canvas& canvasOf(int side) {
    static std::unique_ptr<Canvas> canvas;
    if (!canvas || canvas->width() != side) {
        canvas.reset();
        canvas = std::make_unique<Canvas>();
        canvas->setDimensions(side, side);
    }
    return *canvas;
}

// The settings of a first start ("Sine Wobble"), with the steps, grain and limit given.
inline DrawParameters firstStartParameters(int steps, double grain, double limit) {
    DrawParameters p;
    p.style = DrawingStyle::SineWobble;
    p.n = stepCount(steps);
    p.stopIndex = stopIndexFor(p.n, 100);
    p.pathAx = -2;
    p.pathBx = 2;
    p.moveRotation = true;
    p.radiusStart = 0.5;
    p.radiusEnd = 1.75;
    p.smoothStart = p.smoothEnd = 2;
    p.scaleStart = p.scaleEnd = 2;
    p.limitStart = p.limitEnd = limit;
    p.grainStart = p.grainEnd = grain;
    p.colourStart[0] = 255;
    p.colourEnd[2] = 255;
    p.amountStart = p.amountEnd = 5;
    p.alternateColouring = true;
    p.ellipseA = p.ellipseB = 3.141592653589793;
    return p;
}

// The window's side of a run, minus the window: fixed live settings, the picture converted
// whenever the run shows it.
class BenchHooks : public RunHooks {
public:
    BenchHooks(Canvas& c, VertexRecorder* r, bool eachStep) : canvas_(c), recorder_(r), eachStep_(eachStep) {
        live_.wobbleRotation = true;
        live_.ellipseWidth = live_.ellipseHeight = 1;
        live_.mouseX = live_.mouseY = 300;
    }
    LiveSettings liveSettings() override { return live_; }
    int pathPoints() override { return 0; }
    const CurveSampler* curve() override { return nullptr; }
    VertexRecorder* recorder() override { return recorder_; }
    void advanceProgress() override {}
    void resetProgress() override {}
    bool drawEachStep() override { return eachStep_; }
    void showPicture() override { benchmark::DoNotOptimize(canvas_.drawArrayOnImage()); }
    void processEvents() override {}
    void showMessage(const std::string&) override {}

protected:
    Canvas& canvas_;

private:
    VertexRecorder* recorder_;
    bool eachStep_;
    LiveSettings live_;
};

}  // namespace quill::bench
