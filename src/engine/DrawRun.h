#pragma once
// The draw run: the snapshot of settings a run takes before its first step, and the loop
// that interpolates every value from its start to its end and draws step after step.
#include <string>

#include "engine/RunState.h"
#include "engine/StepGenerator.h"

namespace quill {

class Canvas;

// The snapshot; every real as the run uses it (radians, plane units, levels).
struct DrawParameters {
    DrawingStyle style = DrawingStyle::SineWobble;
    int n = 1;          // 3 x tbSteps - 2
    int stopIndex = 1;  // Ceil(N / 100 x Q)
    double pathAx = 0, pathAy = 0, pathBx = 0, pathBy = 0;
    double rotateAx = 0, rotateAy = 0, rotateBx = 0, rotateBy = 0;
    bool moveRotation = false;
    double iotaStart = 0, iotaEnd = 0;
    double radiusStart = 0, radiusEnd = 0;
    double bumpsStart = 0, bumpsEnd = 0;
    double smoothStart = 2, smoothEnd = 2;
    double scaleStart = 2, scaleEnd = 2;
    double limitStart = 1, limitEnd = 1;
    double grainStart = 2, grainEnd = 2;
    double colourStart[3] = {0, 0, 0};
    double colourEnd[3] = {0, 0, 0};
    double amountStart = 1, amountEnd = 1;
    bool alternateColouring = false;
    double ellipseA = 0, ellipseB = 0;  // w x pi and h x pi (style 5)
    double lissaPhase = 0;              // pi / L (style 6)
};

// N = 3 x steps - 2, and the stop index Ceil(N / 100 x Q) in extended precision.
int stepCount(int stepsPosition);
int stopIndexFor(int n, int percentToComplete);

// The width and height factors of step i, from the fraction i / N.
struct EllipseFactors {
    double width = 1.25, height = 1.25;
};
EllipseFactors ellipseFactors(int i, int n, double a, double b, const FrameValues& frame);

// What the run asks of the window while it goes on.
class RunHooks {
public:
    virtual ~RunHooks() = default;
    // The controls read at the start of every step.
    virtual LiveSettings liveSettings() = 0;
    // The path's point count and its smoothers as they are now (they change between steps).
    virtual int pathPoints() = 0;
    virtual const CurveSampler* curve() = 0;
    // The document that records the vertices; null records nothing.
    virtual VertexRecorder* recorder() = 0;
    virtual void advanceProgress() = 0;
    virtual void resetProgress() = 0;
    // "Draw each step?", read after every step.
    virtual bool drawEachStep() = 0;
    // Copy the store into the picture and show it.
    virtual void showPicture() = 0;
    virtual void processEvents() = 0;
    virtual void showMessage(const std::string& text) = 0;
};

// How a run computes, not what it draws: every choice gives the same bytes.
struct RunOptions {
    // Take every sine and cosine afresh and walk every pass of the deposit: the code the
    // faster paths replaced, kept for the tests and benchmarks to compare with.
    bool reference = false;
    // Threads the run may use (1: the calling thread alone); the bytes do not depend on it.
    // The reference run always takes one.
    int threads = 1;
    // Steps of fewer vertices are drawn on one thread: sharing them out costs more than it
    // saves. The tests lower it to share every step.
    int sharedFrom = 128;
};

// Steps i = 0 ... N (step N draws nothing), the picture shown after step 0, after every
// step when asked and at the end. Leaves after the step past the stop index or the step
// during which a stop was requested; clears the running flag when it ends.
void runDraw(Canvas& canvas, const DrawParameters& params, const FrameValues& frame, RunState& state,
             RunHooks& hooks, const RunOptions& options = {});

}  // namespace quill
