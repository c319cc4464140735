/*
 * Test doubles for the engine's run. VertexLog keeps every vertex in the order it was recorded and
 * can pick them out by polygon. FixedCurve answers every sample with one point and remembers how
 * it was last asked. CountingHooks gives a run its live settings and the log as recorder, and
 * counts progress, showings and event passes so that a test can check what the run asked for.
 */
#pragma once
// Small stand-ins for what the window gives the engine: a document that remembers every
// vertex, a fixed curve, and run hooks that count what the run asked for.
#include <functional>
#include <string>
#include <vector>

#include "engine/DrawRun.h"
#include "engine/VertexRecorder.h"

namespace quill::test {

struct RecordedVertex {
    int polygon, vertex;
    double x, y;
    std::uint32_t colour;
};

class VertexLog : public VertexRecorder {
public:
    void recordVertex(int polygon, int vertex, double x, double y, std::uint32_t colour) override {
        vertices.push_back({polygon, vertex, x, y, colour});
    }
    std::vector<RecordedVertex> of(int polygon) const {
        std::vector<RecordedVertex> out;
        for (const auto& v : vertices)
            if (v.polygon == polygon) out.push_back(v);
        return out;
    }
    std::vector<int> polygons() const {
        std::vector<int> out;
        // Lists each run of consecutive vertices once, so a polygon that comes back after another
        // is listed again: polygons 1, 1, 2, 1 give 1, 2, 1.
        for (const auto& v : vertices)
            if (out.empty() || out.back() != v.polygon) out.push_back(v.polygon);
        return out;
    }
    std::vector<RecordedVertex> vertices;
};

class FixedCurve : public CurveSampler {
public:
    explicit FixedCurve(kCoord p) : point(p) {}
    kCoord pointAt(bool variableSpeed, double t) const override {
        ++asked;
        lastVariable = variableSpeed;
        lastT = t;
        return point;
    }
    kCoord point;
    // Mutable so the const pointAt can count calls and keep its arguments; lastT of -1 marks a
    // curve never asked.
    mutable int asked = 0;
    mutable bool lastVariable = false;
    mutable double lastT = -1;
};

class CountingHooks : public RunHooks {
public:
    LiveSettings liveSettings() override { return live; }
    int pathPoints() override { return 0; }
    const CurveSampler* curve() override { return nullptr; }
    VertexRecorder* recorder() override { return &log; }
    void advanceProgress() override { ++progress; }
    void resetProgress() override { progress = 0; }
    bool drawEachStep() override { return eachStep; }
    void showPicture() override { ++shows; }
    void processEvents() override {
        ++passes;
        // onEvents gets the zero-based index of this pass, so a test can act on, say, the third
        // pass (index 2).
        if (onEvents) onEvents(passes - 1);
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }

    LiveSettings live;
    VertexLog log;
    bool eachStep = false;
    int progress = 0;
    int shows = 0;
    int passes = 0;
    std::function<void(int i)> onEvents;
    std::vector<std::string> messages;
};

}  // namespace quill::test
