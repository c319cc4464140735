// View > Live in the window, driven offscreen: a slider moved, then the time until the live
// run of the first-start picture (600 x 600) is complete, and until its first new pixels are
// painted on the view (the first paint after the first step is shown). Wall time, as the
// user waits it; each change alternates the start radius between two values, so every one
// is a real change. Goals: the complete picture's median at most 150 ms, the first pixels'
// at most 50 ms. LIVE_THREADS=N runs it with Picture > Threads at N.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "studio/Studio.h"
#include "window/ImageView.h"
#include "window/LiveDrawing.h"
#include "window/QtHost.h"
#include "window/TForm1.h"

namespace {

// A host whose program lives in a temporary folder, that counts the pictures shown.
class BenchHost : public quill::QtHost {
public:
    explicit BenchHost(QString folder) : folder_(std::move(folder)) {}
    std::string programPath() override {
        return QDir(folder_).filePath(QStringLiteral("quillora")).toStdString();
    }
    void showMessage(const std::string&) override {}
    void lowerPriority() override {}
    void showPicture(const quill::Bitmap& bitmap, int first, int last) override {
        ++shows;
        QtHost::showPicture(bitmap, first, last);
    }
    int shows = 0;

private:
    QString folder_;
};

// The first paint of the view after the picture was shown `after` times.
class PaintWatch : public QObject {
public:
    PaintWatch(BenchHost& host, QElapsedTimer& clock) : host_(host), clock_(clock) {}
    void arm(int after) {
        after_ = after;
        paintedAt = -1;
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedAt < 0 && host_.shows >= after_)
            paintedAt = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        return false;
    }
    double paintedAt = -1;

private:
    BenchHost& host_;
    QElapsedTimer& clock_;
    int after_ = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_LiveSliderToPicture(benchmark::State& state) {
    QTemporaryDir folder;
    BenchHost host(folder.path());
    quill::TForm1 form(host);
    form.create();
    form.show();
    quill::LiveDrawing& live = form.liveDrawing();
    quill::Studio& studio = form.studio();
    auto* slider = form.findChild<QSlider*>(QStringLiteral("tbStartRadius"));
    QElapsedTimer clock;
    PaintWatch watch(host, clock);
    form.image()->installEventFilter(&watch);
    const auto settle = [&] {
        while (live.busy() || studio.runState().running)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    if (const char* t = std::getenv("LIVE_THREADS")) studio.setRunThreads(std::atoi(t));
    live.setOn(true);
    settle();

    std::vector<double> complete, firstPixels;
    int value = slider->value();
    for (auto _ : state) {
        value = value == 50 ? 51 : 50;
        QCoreApplication::processEvents();
        // The whitening is one show, the first step the next.
        watch.arm(host.shows + 2);
        clock.start();
        slider->setValue(value);
        settle();
        complete.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        // The last step's paint may come after the run has ended.
        while (watch.paintedAt < 0 && clock.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        firstPixels.push_back(watch.paintedAt);
    }
    state.counters["complete_ms_median"] = median(complete);
    state.counters["complete_ms_max"] = *std::max_element(complete.begin(), complete.end());
    state.counters["first_pixels_ms_median"] = median(firstPixels);
    state.counters["first_pixels_ms_max"] = *std::max_element(firstPixels.begin(), firstPixels.end());
    state.counters["steps"] = studio.panel().trackBar(quill::tbSteps).position();
}
BENCHMARK(BM_LiveSliderToPicture)->Unit(benchmark::kMillisecond)->Iterations(41);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
