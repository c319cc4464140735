/*
 * Runs one drawing of n steps, stepping every interpolated parameter and the canvas scale by a
 * fixed delta before each step. RunValues holds one Ramp per quantity. drawStep packs the current
 * values, the live settings and the frame into a ColourState, a StepContext and StepInputs, then
 * calls DrawByParameters. A reference run passes no StepTables, and so no worker team, which also
 * makes each deposit walk every pass. Two guards clear state.running and canvas.team on every
 * exit, thrown failures included.
 */
#include "engine/DrawRun.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Pi.h"
#include "base/WorkerTeam.h"
#include "engine/Canvas.h"
#include "engine/StepTables.h"

namespace quill {

namespace {

using LD = long double;

// One interpolated quantity: the current value and what every step adds to it.
struct Ramp {
    double current = 0;
    double delta = 0;
    // The sum is formed in long double and rounded to double once per step, so rounding builds up
    // step by step instead of being recomputed from q0.
    void advance() { current = static_cast<double>(LD(current) + delta); }
};

Ramp ramp(double q0, double q1, int n) {
    // With n == 1 the value never moves. Otherwise, for q0 = 0, q1 = 10 and n = 4, the delta is
    // 2.5. Because runDraw advances before each step, step i sees about q0 + (i + 1) delta, so the
    // last drawn step, i = n - 1, reaches about q1.
    return {q0, n == 1 ? 0.0 : static_cast<double>((LD(q1) - q0) / n)};
}

// The current values of a run.
struct RunValues {
    Ramp iota, radius, bumps, smooth, limit, grain, amount, rotateX, rotateY;
    Ramp colour[3];

    RunValues(const DrawParameters& p) {
        const int n = p.n;
        iota = ramp(p.iotaStart, p.iotaEnd, n);
        radius = ramp(p.radiusStart, p.radiusEnd, n);
        bumps = ramp(p.bumpsStart, p.bumpsEnd, n);
        smooth = ramp(p.smoothStart, p.smoothEnd, n);
        limit = ramp(p.limitStart, p.limitEnd, n);
        grain = ramp(p.grainStart, p.grainEnd, n);
        amount = ramp(p.amountStart, p.amountEnd, n);
        // Without moveRotation the rotation stays at its A values for the whole run.
        rotateX = p.moveRotation ? ramp(p.rotateAx, p.rotateBx, n) : Ramp{p.rotateAx, 0};
        rotateY = p.moveRotation ? ramp(p.rotateAy, p.rotateBy, n) : Ramp{p.rotateAy, 0};
        for (int c = 0; c < 3; ++c) colour[c] = ramp(p.colourStart[c], p.colourEnd[c], n);
    }

    void advance() {
        for (Ramp* r : {&colour[0], &colour[1], &colour[2], &iota, &radius, &bumps, &smooth, &amount, &grain,
                        &limit, &rotateX, &rotateY})
            r->advance();
    }
};

// Clears the running flag however the run ends, a thrown failure included.
struct RunningGuard {
    RunState& state;
    ~RunningGuard() { state.running = false; }
};

void drawStep(Canvas& canvas, const DrawParameters& p, const FrameValues& frame, RunHooks& hooks,
              const RunValues& v, int i, const EllipseFactors& factors, StepTables* tables, WorkerTeam* team,
              int sharedFrom) {
    const LiveSettings live = hooks.liveSettings();
    ColourState colour;
    colour.colour = {v.colour[0].current, v.colour[1].current, v.colour[2].current};
    colour.amount = v.amount.current;
    colour.alternate = p.alternateColouring;
    colour.stepMultiplier = live.stepColorMultiplier;
    colour.thetaMultiplier = live.thetaColorMultiplier;
    colour.phase = frame.phase;
    // A null tables pointer marks the reference run, whose deposit takes the walk-every-pass path.
    colour.plainDeposit = tables == nullptr;
    // sharedFrom is held to at least 1 before it becomes a size.
    const StepContext ctx{canvas,
                          colour,
                          live,
                          frame,
                          hooks.curve(),
                          hooks.pathPoints(),
                          factors.width,
                          factors.height,
                          hooks.recorder(),
                          [&hooks](const std::string& text) { hooks.showMessage(text); },
                          tables,
                          team,
                          static_cast<std::size_t>(std::max(1, sharedFrom))};
    StepInputs in;
    in.style = p.style;
    in.i = i;
    in.n = p.n;
    in.radius = v.radius.current;
    in.limit = v.limit.current;
    in.grain = v.grain.current;
    in.bumps = v.bumps.current;
    in.rotateX = v.rotateX.current;
    in.rotateY = v.rotateY.current;
    in.smooth = v.smooth.current;
    in.iota = v.iota.current;
    in.lissaPhase = p.lissaPhase;
    in.pathAx = p.pathAx;
    in.pathBx = p.pathBx;
    in.pathAy = p.pathAy;
    in.pathBy = p.pathBy;
    DrawByParameters(ctx, in);
}

}  // namespace

int stepCount(int stepsPosition) {
    // Maps a slider position to a step count: position 1 gives 1 and position 4 gives 10.
    return 3 * stepsPosition - 2;
}

int stopIndexFor(int n, int percentToComplete) {
    // Rounds up, so n = 10 at 25 percent gives ceil(2.5) = 3.
    return static_cast<int>(std::ceil(LD(n) / 100 * percentToComplete));
}

EllipseFactors ellipseFactors(int i, int n, double a, double b, const FrameValues& frame) {
    const LD fraction = LD(i) / n;
    const LD sw = std::sin(fraction * (LD(a) + frame.ellipseWidthOffset));
    const LD sh = std::sin(fraction * (LD(b) + frame.ellipseHeightOffset));
    // Each factor is sin squared plus 0.25, which keeps it within [0.25, 1.25].
    return {static_cast<double>(sw * sw + 0.25L), static_cast<double>(sh * sh + 0.25L)};
}

void runDraw(Canvas& canvas, const DrawParameters& params, const FrameValues& frame, RunState& state,
             RunHooks& hooks, const RunOptions& options) {
    RunningGuard guard{state};
    StepTables tables;
    StepTables* const shared = options.reference ? nullptr : &tables;
    // Started once per run; the workers sleep between steps.
    std::optional<WorkerTeam> team;
    // A reference run is recorded as single-threaded even when more threads are configured.
    WorkerTeam::noteRunThreads(shared ? options.threads : 1);
    if (shared && options.threads > 1) {
        team.emplace(options.threads);
        tables.team = &*team;
    }
    // The canvas converts with the team while the run lasts, and never after it.
    struct CanvasTeam {
        Canvas& canvas;
        ~CanvasTeam() { canvas.team = nullptr; }
    } canvasTeam{canvas};
    canvas.team = team ? &*team : nullptr;
    const int n = params.n;
    RunValues values(params);
    const double scaleDelta = ramp(params.scaleStart, params.scaleEnd, n).delta;
    canvas.currentScale = params.scaleStart;
    // With n < 1 nothing is drawn. The pass with i == n draws nothing but still advances values,
    // shows the picture and handles events.
    for (int i = 0; n >= 1 && i <= n; ++i) {
        values.advance();
        hooks.advanceProgress();
        canvas.currentScale = static_cast<double>(LD(canvas.currentScale) + scaleDelta);
        const EllipseFactors factors = ellipseFactors(i, n, params.ellipseA, params.ellipseB, frame);
        // A fill not yet written (a fresh picture, or Clear between steps) is written by
        // the team before the step deposits into it.
        canvas.store.writePendingFill(team ? &*team : nullptr);
        if (i != n)
            drawStep(canvas, params, frame, hooks, values, i, factors, shared, team ? &*team : nullptr,
                     options.sharedFrom);
        if (hooks.drawEachStep() || i == 0) hooks.showPicture();
        hooks.processEvents();
        // The test comes after the step, so the step with index stopIndex + 1 is still drawn. For
        // example, stopIndex 3 draws steps 0 through 4.
        if (i > params.stopIndex || state.stopRequest) break;
    }
    // The picture is always shown once more at the end, whether or not drawEachStep showed it
    // during the run.
    hooks.showPicture();
    hooks.resetProgress();
}

}  // namespace quill
