// The picture window offscreen over a 3000 x 3000 picture of the heavy run.
// - BM_Repaint: a 1920 x 1080 viewport repainted after a pan at each zoom (the levels kept),
//   in this thread's CPU time (the machine is shared; wall time there measures the load);
//   `first_ms` is the first paint at that ratio in a window opened anew (its level made),
//   `changed_ms` the first paint after the whole picture changed (the kept level worked out
//   again), `zoom_ms` a paint right after zooming there from the fit (levels kept from before).
//   Goal: at most 16 ms.
// - BM_FollowRun3000: the heavy run (3000 x 3000, 200 steps, grain 200, limit 10) with
//   "Draw each step?" shown in the small view (a view update per show, no frame limit, as
//   view_bench) with the picture window closed, against the same with the window open at fit
//   on 1920 x 1080: its levels noted from the changed pixels at every show and painted at
//   most once per 60 Hz frame of CPU time (the window's limit, on an idle machine;
//   `open_each_show_over_closed` paints at every show, the worst case). Goal for `open_over_closed`: at
//   most 1.2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <memory>
#include <random>

#include "BenchRun.h"
#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "output/Svg.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"
#include "window/PictureOverlays.h"
#include "window/PictureWindow.h"
#include "window/ScaledPicture.h"

namespace {

using quill::Canvas;
using quill::PictureWindow;
using quill::Zoom;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 3000;

struct Views {
    quill::test::TempDir folder;
    quill::test::FakeHost host{folder.file("quillora")};
    quill::Studio studio{host};
    quill::PictureOverlays overlays;
    std::unique_ptr<PictureWindow> window;

    Views() {
        window = std::make_unique<PictureWindow>(studio, overlays);
        window->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        window->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        window->resize(1920, 1080);
        window->show();
        QApplication::processEvents();
    }
};

// Made in main, after the application and taken down before it.
std::unique_ptr<Views> theViews;
Views& views() {
    if (!theViews) theViews = std::make_unique<Views>();
    return *theViews;
}

// The heavy run's picture, drawn once.
Canvas& heavyPicture() {
    static Canvas* canvas = [] {
        Canvas& c = quill::bench::canvasOf(kSide);
        const quill::DrawParameters p = quill::bench::firstStartParameters(200, 200, 10);
        c.store.fill(255);
        c.drawArrayOnImage();
        quill::kSVG svg(p.n, static_cast<int>(3 * p.grainStart));
        quill::bench::BenchHooks hooks(c, &svg, false);
        quill::RunState state;
        state.running = true;
        quill::runDraw(c, p, quill::FrameValues{}, state, hooks);
        c.drawArrayOnImage();
        c.bitmap.takeChanges();
        return &c;
    }();
    return *canvas;
}

// Milliseconds of this thread's CPU (the painting is this thread's): other processes on the
// shared machine do not inflate it.
double cpuMs() {
    return quill::bench::threadCpuSeconds() * 1000;
}

void BM_Repaint(benchmark::State& state) {
    Views& v = views();
    Canvas& canvas = heavyPicture();
    PictureWindow& w = *v.window;
    const Zoom zoom = Zoom::fromCode(static_cast<int>(state.range(0)));
    // A window opened anew keeps no level: the first paint at this ratio makes its level.
    w.close();
    w.show();
    QApplication::processEvents();
    w.setZoom(zoom);
    w.showPicture(canvas.bitmap, nullptr, 0, kSide - 1);
    double t0 = cpuMs();
    w.viewport()->repaint();
    const double first = cpuMs() - t0;
    // The whole picture changed (a new run): the kept level is worked out again.
    w.showPicture(canvas.bitmap, nullptr, 0, kSide - 1);
    t0 = cpuMs();
    w.viewport()->repaint();
    const double changed = cpuMs() - t0;
    // To the fit and here again: the levels are kept.
    w.fit();
    w.viewport()->repaint();
    t0 = cpuMs();
    w.setZoom(zoom);
    w.viewport()->repaint();
    const double zoomed = cpuMs() - t0;
    double worst = 0;
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 2 == 0) ? 97 : -97;
        t0 = cpuMs();
        w.panBy(d, d / 2);
        w.viewport()->repaint();
        const double ms = cpuMs() - t0;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["first_ms"] = first;
    state.counters["changed_ms"] = changed;
    state.counters["zoom_ms"] = zoomed;
    state.counters["worst_pan_ms"] = worst;
}
BENCHMARK(BM_Repaint)
    ->ArgName("zoom")
    ->Args({-8})
    ->Args({-5})
    ->Args({-3})
    ->Args({-2})
    ->Args({1})
    ->Args({2})
    ->Args({4})
    ->Args({8})
    ->Args({32})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

enum class Window { Closed, Open, OpenEachShow };

// The window's side of a run: the host's show, as QtHost makes it.
class ShowHooks : public quill::bench::BenchHooks {
public:
    ShowHooks(Canvas& c, quill::VertexRecorder& r, Window mode, quill::ScaledPicture& small,
              PictureWindow& big)
        : BenchHooks(c, &r, true), mode_(mode), small_(small), big_(big) {}
    void showPicture() override {
        const auto [first, last] = canvas_.drawArrayOnImage();
        if (mode_ == Window::Closed) {
            benchmark::DoNotOptimize(small_.update(canvas_.bitmap).constBits());
            return;
        }
        const quill::BitmapChanges changes = canvas_.bitmap.takeChanges();
        small_.noteChanges(changes, canvas_.bitmap.width, canvas_.bitmap.height);
        benchmark::DoNotOptimize(small_.update(canvas_.bitmap).constBits());
        big_.showPicture(canvas_.bitmap, &changes, first, last);
        // The frame limit on this thread's CPU clock: on an idle machine, where the run's
        // CPU time is its wall time, the most frames the window would paint.
        const double now = quill::bench::threadCpuSeconds();
        if (mode_ == Window::OpenEachShow || now - lastPaint_ >= 1.0 / 60) {
            big_.viewport()->repaint();
            lastPaint_ = now;
        }
    }

private:
    Window mode_;
    quill::ScaledPicture& small_;
    PictureWindow& big_;
    double lastPaint_ = -1;
};

double runSeconds(Canvas& canvas, Window mode, PictureWindow& big) {
    const quill::DrawParameters p = quill::bench::firstStartParameters(200, 200, 10);
    canvas.store.fill(255);
    canvas.drawArrayOnImage();
    quill::ScaledPicture small(600);
    small.update(canvas.bitmap);
    if (mode != Window::Closed) {
        big.showPicture(canvas.bitmap, nullptr, 0, kSide - 1);
        big.fit();
        big.viewport()->repaint();
    }
    quill::kSVG svg(p.n, static_cast<int>(3 * p.grainStart));
    ShowHooks hooks(canvas, svg, mode, small, big);
    quill::RunState state;
    state.running = true;
    const double t0 = quill::bench::threadCpuSeconds();
    quill::runDraw(canvas, p, quill::FrameValues{}, state, hooks);
    if (mode != Window::Closed) big.viewport()->repaint();  // the last frame
    return quill::bench::threadCpuSeconds() - t0;
}

void BM_FollowRun3000(benchmark::State& state) {
    Views& v = views();
    Canvas& canvas = quill::bench::canvasOf(kSide);
    double closed = 0, open = 0, each = 0;
    for (auto _ : state) {
        closed += runSeconds(canvas, Window::Closed, *v.window);
        open += runSeconds(canvas, Window::Open, *v.window);
        each += runSeconds(canvas, Window::OpenEachShow, *v.window);
    }
    state.counters["closed_s"] = closed / state.iterations();
    state.counters["open_s"] = open / state.iterations();
    state.counters["open_each_show_s"] = each / state.iterations();
    state.counters["open_over_closed"] = open / closed;
    state.counters["open_each_show_over_closed"] = each / closed;
    state.counters["fit_k"] = v.window->zoom().out;
}
BENCHMARK(BM_FollowRun3000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theViews.reset();
    return 0;
}
