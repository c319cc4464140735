#pragma once
// Sources for the plot tests: a real run of the engine recorded as the window will record
// it, and made-up steps whose lines the tests know exactly.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/Pi.h"
#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "engine/EngineFakes.h"
#include "output/Svg.h"
#include "plot/PlotSource.h"

namespace quill::test {

// A fresh folder under the system's temporary folder, removed at the end.
class PlotTempDir {
public:
    PlotTempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("quill_plot_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~PlotTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The engine's run hooks with the plot's recorder in front of the document; the scale the
// canvas holds after each step is noted, as the step was drawn with it.
class PlotHooks : public CountingHooks {
public:
    explicit PlotHooks(VertexRecorder& r) : recorder_(r) {}
    VertexRecorder* recorder() override { return &recorder_; }

private:
    VertexRecorder& recorder_;
};

// Passes every vertex on to the document and to a plain log of the run.
class LoggedDocument : public VertexRecorder {
public:
    LoggedDocument(kSVG& document, VertexLog& log) : document_(document), log_(log) {}
    void recordVertex(int polygon, int vertex, double x, double y, std::uint32_t colour) override {
        document_.recordVertex(polygon, vertex, x, y, colour);
        log_.recordVertex(polygon, vertex, x, y, colour);
    }

private:
    kSVG& document_;
    VertexLog& log_;
};

struct RecordedRun {
    std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
    std::unique_ptr<kSVG> document;
    std::unique_ptr<VertexLog> log = std::make_unique<VertexLog>();
    std::unique_ptr<LoggedDocument> logged;
    std::unique_ptr<PlotRunRecorder> recorder;
    std::vector<double> scaleAfterStep;  // the canvas's scale after each step the run took
    PlotSource source() const {
        return plotSourceFromDocument(*document, recorder->steps(), canvas->width(), canvas->height());
    }
};

// A "Sine Wobble" run of 3 x steps - 2 steps on a white picture, its document made for the
// start grain; stopAfter >= 0 asks for a stop in the event pass after that step.
inline RecordedRun recordRun(int steps, double grainStart, double grainEnd, double scaleStart,
                             double scaleEnd, int threads = 1, int stopAfter = -1, int width = 300,
                             int height = 200) {
    RecordedRun run;
    run.canvas->setDimensions(width, height);
    run.canvas->store.fill(255);
    DrawParameters p;
    p.style = DrawingStyle::SineWobble;
    p.n = stepCount(steps);
    p.stopIndex = stopIndexFor(p.n, 100);
    p.pathAx = -1.5;
    p.pathBx = 1.5;
    p.pathAy = -0.5;
    p.pathBy = 0.5;
    p.radiusStart = 0.3;
    p.radiusEnd = 1.2;
    p.bumpsStart = 3;
    p.bumpsEnd = 7;
    p.smoothStart = p.smoothEnd = 3;
    p.scaleStart = scaleStart;
    p.scaleEnd = scaleEnd;
    // A deposit heavy enough that the vertex colours reach the run's colours, red to blue.
    p.limitStart = p.limitEnd = 5;
    p.grainStart = grainStart;
    p.grainEnd = grainEnd;
    p.colourStart[0] = 200;
    p.colourEnd[2] = 200;
    p.amountStart = p.amountEnd = 10;
    p.iotaEnd = 2;
    const int room = static_cast<int>(3 * grainStart);
    run.document = std::make_unique<kSVG>(p.n, room);
    run.logged = std::make_unique<LoggedDocument>(*run.document, *run.log);
    run.recorder = std::make_unique<PlotRunRecorder>(run.logged.get(), *run.canvas, p.n, room);
    run.recorder->beginRun();
    PlotHooks hooks(*run.recorder);
    RunState state;
    state.running = true;
    hooks.onEvents = [&](int i) {
        run.scaleAfterStep.push_back(run.canvas->currentScale);
        if (i == stopAfter) state.stopRequest = true;
    };
    RunOptions options;
    options.threads = threads;
    options.sharedFrom = 8;
    runDraw(*run.canvas, p, FrameValues{}, state, hooks, options);
    return run;
}

// Circles about the picture's centre, one step each, of the radii given (plane units) at
// scale 2 on a picture of the size given; every vertex of the colour given.
inline PlotSource circles(const std::vector<double>& radii, int vertices, int width = 600, int height = 600,
                          std::uint32_t colour = 0) {
    PlotSource source;
    source.width = width;
    source.height = height;
    for (std::size_t i = 0; i < radii.size(); ++i) {
        PlotStep step;
        step.index = static_cast<int>(i);
        step.scale = 2;
        for (int j = 0; j < vertices; ++j) {
            const double t = 2 * 3.14159265358979323846 * j / vertices;
            step.vertices.push_back({radii[i] * std::cos(t), radii[i] * std::sin(t), colour, true});
        }
        source.steps.push_back(std::move(step));
    }
    return source;
}

}  // namespace quill::test
