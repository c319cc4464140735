#include "engine/StepGenerator.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Pi.h"
#include "base/WorkerTeam.h"
#include "engine/Canvas.h"
#include "engine/StepTables.h"

namespace quill {

namespace {

using LD = long double;

// cos and sin of one angle, taken once for the many points a step turns by it.
struct Turn {
    LD co, si;
    explicit Turn(double angle) : co(std::cos(LD(angle))), si(std::sin(LD(angle))) {}
    kCoord apply(double x, double y, double cx, double cy) const {
        return {static_cast<double>(cx + co * (LD(x) - cx) - si * (LD(y) - cy)),
                static_cast<double>(cy + si * (LD(x) - cx) + co * (LD(y) - cy))};
    }
};

double pathFraction(int i, int n, double phaseOffset) {
    double t = static_cast<double>(LD(i) / n - phaseOffset);
    if (t < 0) t = static_cast<double>(LD(t) + 1);
    return t;
}

kCoord straightPoint(const StepInputs& in, double t) {
    return {static_cast<double>(LD(in.pathAx) + (LD(in.pathBx) - in.pathAx) * t),
            static_cast<double>(LD(in.pathAy) + (LD(in.pathBy) - in.pathAy) * t)};
}

// Where the style puts the outline's centre before the path source is considered.
kCoord styleCentre(const StepInputs& in, const LiveSettings& live, double t) {
    const int w = live.ellipseWidth;
    const int h = live.ellipseHeight;
    if (in.style != DrawingStyle::Test && in.style != DrawingStyle::Vondu1383) return straightPoint(in, t);
    const double phi = static_cast<double>(w * (LD(t) * 2 * kPi));
    if (in.style == DrawingStyle::Test) {
        const kCoord p = straightPoint(in, t);
        const double angle = static_cast<double>(std::cos(LD(phi)) / (h + 1));
        return Turn(angle).apply(p.X, p.Y, in.pathBx, in.pathBy);
    }
    const kCoord turned = Turn(phi).apply(in.pathBx, in.pathBy, in.pathAx, in.pathAy);
    return {static_cast<double>(turned.X + std::cos(LD(phi)) / (h + 1)),
            static_cast<double>(turned.Y + std::sin(LD(phi)) / (h + 1))};
}

double rockedIota(double iota, const LiveSettings& live, const FrameValues& frame, double t) {
    const double amplitude =
        static_cast<double>(live.rockerStart + LD(live.rockerEnd - live.rockerStart) * t);
    const double rock = static_cast<double>(std::sin((LD(live.rocks) + frame.rocksOffset) * t * 2 * kPi) *
                                            ((LD(amplitude) + frame.rockerOffset) / 100));
    return static_cast<double>(LD(iota) + rock);
}

// What a step fixes before its vertex loop.
struct StepSetup {
    double t = 0;
    kCoord centre;
    kCoord rotation;
    double iota = 0;
    double dTheta = 0;
    int p = 0;
};

// The angular step 2pi / (3 g); nothing when the grain gives none (0, negative, not a
// number, or more vertices than any outline can use).
std::optional<double> angularStep(double grain, int& p) {
    const LD threeG = 3.0L * grain;
    if (!(threeG > 0 && threeG <= 1e6L)) return std::nullopt;
    p = static_cast<int>(std::floor(threeG));
    return static_cast<double>(kTwoPi / threeG);
}

StepSetup setUpStep(const StepContext& ctx, const StepInputs& in) {
    const LiveSettings& live = ctx.live;
    StepSetup s;
    s.t = pathFraction(in.i, in.n, ctx.frame.pathPhaseOffset);
    const kCoord mouse{ConvertXtoXCoord(live.mouseX, live.startScalePosition),
                       ConvertYtoYCoord(live.mouseY, live.startScalePosition)};
    const bool hasCurve = ctx.pathPoints > 0 && ctx.curve != nullptr;
    const kCoord curvePoint = hasCurve ? ctx.curve->pointAt(live.variableSpeedBezier, s.t) : kCoord{};
    s.centre = styleCentre(in, live, s.t);
    s.iota = rockedIota(in.iota, live, ctx.frame, s.t);
    if (live.followPath)
        s.centre = mouse;
    else if (live.bezierPath && hasCurve)
        s.centre = curvePoint;
    s.rotation = {in.rotateX, in.rotateY};
    if (live.followRotate)
        s.rotation = mouse;
    else if (live.bezierRotate && hasCurve)
        s.rotation = curvePoint;
    return s;
}

// The sines and cosines of one vertex: c and z of theta, the wobble's sine (and for
// "Tan Thing" its cosine) and the style's own terms. Taken afresh or read from the tables;
// the formulas below are the same either way.
struct VertexTrig {
    double c = 0, z = 0;
    LD ws = 0, wc = 0;
    LD e1 = 0, e2 = 0, e3 = 0;
};

VertexTrig takeTrig(const StepContext& ctx, const StepInputs& in, double theta) {
    VertexTrig t;
    t.c = static_cast<double>(std::cos(LD(theta)));
    t.z = static_cast<double>(std::sin(LD(theta)));
    if (in.style == DrawingStyle::TanThing) {
        const LD arg = -LD(theta) * in.bumps;
        t.ws = std::sin(arg);
        t.wc = std::cos(arg);
    } else {
        t.ws = std::sin(LD(theta) * in.bumps);  // beta theta for "Line": the same product
    }
    const int w = ctx.live.ellipseWidth;
    const int h = ctx.live.ellipseHeight;
    if (in.style == DrawingStyle::Lissajous) {
        t.e1 = std::sin(LD(w) * theta + in.lissaPhase);
        t.e2 = std::sin(LD(h) * theta);
    } else if (in.style == DrawingStyle::Test) {
        const double D = static_cast<double>(LD(ctx.live.lissaDelta) + 1 + ctx.frame.lissaOffset);
        t.e1 = std::cos((LD(w) + ctx.frame.ellipseWidthOffset) * theta / D);
        t.e2 = std::sin(LD(w) * theta / D);
    } else if (in.style == DrawingStyle::Vondu1383) {
        t.e1 = std::cos(LD(w) * theta);
        t.e2 = std::sin(LD(w) * theta);
        t.e3 = std::sin(LD(h) * theta);
    }
    return t;
}

// The wobble term k of the style.
double wobble(DrawingStyle style, const VertexTrig& t, double delta) {
    if (style == DrawingStyle::TanThing) return static_cast<double>(t.ws / t.wc / delta);
    if (style == DrawingStyle::Line) return static_cast<double>(t.ws / (delta / 2.0L));
    return static_cast<double>(t.ws / delta);
}

// The shape point of the style table, before the outline is turned.
kCoord shapePoint(const StepContext& ctx, const StepInputs& in, kCoord C, const VertexTrig& t) {
    const LD r = in.radius;
    const double c = t.c;
    const double z = t.z;
    const double k = wobble(in.style, t, in.smooth);
    const int L = ctx.live.lissaDelta;
    auto out = [](LD x, LD y) { return kCoord{static_cast<double>(x), static_cast<double>(y)}; };
    switch (in.style) {
        case DrawingStyle::SineWobble:
        case DrawingStyle::TanThing:
            return out(C.X + r * c * (2 - LD(k)) / 2, C.Y + r * z * (2 - LD(k)) / 2);
        case DrawingStyle::Line:
            if (k != 0) return out(C.X + 1.0L, C.Y + LD(c) / k);
            return out(C.X, C.Y + LD(c));
        case DrawingStyle::Circles: {
            const LD S = ctx.canvas.currentScale;
            const LD c5 = LD(c) * c * c * c * c;
            const LD z5 = LD(z) * z * z * z * z;
            return out(C.X + (1 + LD(k)) * ((LD(in.i) / in.n) * (2 * S) - S + r * c5),
                       C.Y + (1 - LD(k)) * r * z5);
        }
        case DrawingStyle::Ellipses:
            return out(C.X + r * ctx.widthFactor * c * (2 - LD(k)) / 2,
                       C.Y + r * ctx.heightFactor * z * (2 - LD(k)) / 2);
        case DrawingStyle::Lissajous:
            return out(C.X + t.e1 * r * 0.75L * (2 - LD(k)) / 2, C.Y + t.e2 * r * 0.75L * (2 - LD(k)) / 2);
        case DrawingStyle::Test: {
            const double a = static_cast<double>(t.e1);
            const double b = static_cast<double>(t.e2);
            return out(C.X + (r + k) * (LD(c) + a) / 2, C.Y + (r + k) * (LD(z) + b) / 2);
        }
        default: {  // vondu1383
            const double a = static_cast<double>(t.e1 / (L + 1));
            const double b = static_cast<double>(t.e2 / (L + 1));
            return out(C.X + (LD(a) + r + k) * c, C.Y + (LD(b) + r + k) * z);
        }
    }
}

// The pivot of the vertex: the rotation centre, wobbling on a circle (or, with cb31,
// along a diagonal) of half the radius; style 8 shifts it by sin(h theta).
kCoord pivot(const StepContext& ctx, const StepInputs& in, kCoord rho, const VertexTrig& t) {
    kCoord q = rho;
    if (ctx.live.wobbleRotation) {
        q.X = static_cast<double>(rho.X + LD(in.radius) * t.c / 2);
        q.Y = static_cast<double>(rho.Y + LD(in.radius) * (ctx.live.use31 ? t.c : t.z) / 2);
    }
    if (in.style == DrawingStyle::Vondu1383) {
        const LD shift = t.e3;
        q = {static_cast<double>(q.X + shift), static_cast<double>(q.Y + shift)};
    }
    return q;
}

// Where vertex j lands: the shape point turned about the pivot.
kCoord placeVertex(const StepContext& ctx, const StepInputs& in, const StepSetup& s, const Turn& turn,
                   const VertexTrig& t) {
    const kCoord q = pivot(ctx, in, s.rotation, t);
    const kCoord shape = shapePoint(ctx, in, s.centre, t);
    return turn.apply(shape.X, shape.Y, q.X, q.Y);
}

// Places, deposits and records vertex j, every function taken afresh.
void emitVertex(const StepContext& ctx, const StepInputs& in, const StepSetup& s, const Turn& turn,
                const VertexTrig& t, int j) {
    const kCoord v = placeVertex(ctx, in, s, turn, t);
    // Such a vertex (smooth 0 from the frame batch, say) has no place in the picture
    // or the document; it is skipped and keeps its index.
    if (!std::isfinite(v.X) || !std::isfinite(v.Y)) return;
    const VertexColour colour =
        addColorToPixels(ctx.canvas, ctx.colour, in.i, in.n, v.X, v.Y, in.limit, j, s.p);
    if (ctx.recorder) ctx.recorder->recordVertex(in.i, j, v.X, v.Y, packColour(colour));
}

// A step's sines and cosines as the tables hold them, and the channel weights of each vertex.
struct StepTrig {
    const StepTables::Angles& angles;
    const StepTables::Wobble& wob;
    const StepTables::Extra* extra;
    const StepTables::Weights* weights;

    VertexTrig at(std::size_t j) const {
        VertexTrig t;
        t.c = angles.c[j];
        t.z = angles.z[j];
        t.ws = wob.s[j];
        if (wob.tan) t.wc = wob.c[j];
        if (extra) {
            t.e1 = extra->e1[j];
            t.e2 = extra->e2[j];
            if (!extra->e3.empty()) t.e3 = extra->e3[j];
        }
        return t;
    }
    const std::array<double, 3>& weight(std::size_t j) const {
        static const std::array<double, 3> kPlain{1, 1, 1};
        return weights ? weights->w[j] : kPlain;
    }
};

// The part of the store whose thread deposits into a cell. Runs of eight cells (a cache
// line of one plane) stay together; the hash spreads a compact outline over every part.
int tileOf(std::uint32_t cell, int tiles) {
    const std::uint32_t line = (cell >> 3) * 0x9E3779B1u;
    return static_cast<int>((static_cast<std::uint64_t>(line) * static_cast<std::uint32_t>(tiles)) >> 32);
}

// What the threads sharing a step count between them.
struct SharedStep {
    int blocks = 0, tiles = 0;
    std::atomic<int> nextBlock{0}, placedBlocks{0}, nextTile{0};
    std::atomic<bool> failed{false}, onCanvas{false};
};

// The step on several threads, in two stages within one job. First the vertices are
// placed in blocks (positions, pixels, colours and the colouring's weights depend on the
// step alone, not on the store). Once every block is placed, each thread takes parts of the
// store and deposits, in vertex order, the vertices that land in its part: the deposits
// into one pixel keep their order, so every cell ends as on one thread; one part is the
// recording of the vertices, in order. Every thread takes whatever block or part is left,
// and waits only for blocks that others are already placing, so a late thread holds
// nothing up. A step in which some coordinate cannot become a pixel is left to one thread,
// which reports it in order; nothing of it has been deposited then.
bool drawShared(const StepContext& ctx, const StepInputs& in, const StepSetup& s, const Turn& turn,
                StepTrig trig, StepTables::Weights* freshWeights) {
    StepTables& tables = *ctx.tables;
    WorkerTeam& team = *ctx.team;
    const std::size_t count = trig.angles.theta.size();
    const long long times = depositTimes(in.limit);
    Canvas& canvas = ctx.canvas;
    const int w = canvas.width();
    SharedStep shared;
    shared.blocks = 2 * team.size();
    shared.tiles = 4 * team.size();
    tables.placed.resize(count);
    tables.blockMemos.resize(static_cast<std::size_t>(shared.blocks));
    // The vertices of block b that land in part t, in order: tileLists[b * tiles + t].
    tables.tileLists.resize(static_cast<std::size_t>(shared.blocks) * static_cast<std::size_t>(shared.tiles));
    double* const planes[3] = {canvas.store.planeForWriting(0), canvas.store.planeForWriting(1),
                               canvas.store.planeForWriting(2)};
    const PixelMapping mapping = canvas.pixelMapping();

    const auto place = [&](int b) {
        WhiteSampleMemo& memo = tables.blockMemos[static_cast<std::size_t>(b)].memo;
        const auto blocks = static_cast<std::size_t>(shared.blocks);
        const std::size_t first = count * static_cast<std::size_t>(b) / blocks;
        const std::size_t last = count * static_cast<std::size_t>(b + 1) / blocks;
        bool anyOnCanvas = false, anyFailed = false;
        StepTables::TileList* lists =
            &tables.tileLists[static_cast<std::size_t>(b) * static_cast<std::size_t>(shared.tiles)];
        for (int t = 0; t < shared.tiles; ++t) lists[t].vertices.clear();
        for (std::size_t j = first; j < last; ++j) {
            if (freshWeights) freshWeights->w[j] = StepTables::weightOf(*freshWeights, j);
            StepTables::Placed& out = tables.placed[j];
            const kCoord v = placeVertex(ctx, in, s, turn, trig.at(j));
            out.finite = std::isfinite(v.X) && std::isfinite(v.Y);
            out.onCanvas = false;
            if (!out.finite) continue;
            out.x = v.X;
            out.y = v.Y;
            bool failX = false, failY = false;
            const int px = mapping.column(v.X, failX);
            const int py = mapping.row(v.Y, failY);
            anyFailed = anyFailed || failX || failY;
            const bool onCanvas = canvas.pixelOnCanvas(px, py);
            if (onCanvas) {
                out.cell = static_cast<std::uint32_t>(py) * static_cast<std::uint32_t>(w) +
                           static_cast<std::uint32_t>(px);
                prefetchCell(planes, out.cell);
            }
            out.colour = whiteSample(ctx.colour, trig.weight(j), times, &memo, out.white);
            if (onCanvas) {
                anyOnCanvas = out.onCanvas = true;
                lists[tileOf(out.cell, shared.tiles)].vertices.push_back(static_cast<std::uint32_t>(j));
            }
        }
        if (anyFailed) shared.failed.store(true, std::memory_order_relaxed);
        if (anyOnCanvas) shared.onCanvas.store(true, std::memory_order_relaxed);
    };
    const auto deposit = [&](int part) {
        if (part == 0) {
            for (std::size_t j = 0; j < count; ++j) {
                const StepTables::Placed& v = tables.placed[j];
                if (!v.finite) continue;
                if (v.onCanvas)
                    canvas.store.markPixel(static_cast<int>(v.cell % static_cast<std::uint32_t>(w)),
                                           static_cast<int>(v.cell / static_cast<std::uint32_t>(w)));
                if (ctx.recorder)
                    ctx.recorder->recordVertex(in.i, static_cast<int>(j), v.x, v.y, packColour(v.colour));
            }
            return;
        }
        const auto tile = static_cast<std::size_t>(part - 1);
        for (std::size_t b = 0; b < static_cast<std::size_t>(shared.blocks); ++b) {
            const std::vector<std::uint32_t>& list =
                tables.tileLists[b * static_cast<std::size_t>(shared.tiles) + tile].vertices;
            // The cells a few places on are fetched while this one is lowered.
            constexpr std::size_t kAhead = 4;
            for (std::size_t k = 0; k < list.size() && k < kAhead; ++k)
                prefetchCell(planes, tables.placed[list[k]].cell);
            for (std::size_t k = 0; k < list.size(); ++k) {
                if (k + kAhead < list.size()) prefetchCell(planes, tables.placed[list[k + kAhead]].cell);
                const StepTables::Placed& v = tables.placed[list[k]];
                lowerCell(planes, v.cell, ctx.colour, trig.weight(list[k]), times, v.white);
            }
        }
    };
    team.run(team.size(), [&](int) {
        for (int b = shared.nextBlock.fetch_add(1); b < shared.blocks; b = shared.nextBlock.fetch_add(1)) {
            place(b);
            if (shared.placedBlocks.fetch_add(1, std::memory_order_acq_rel) + 1 == shared.blocks)
                shared.placedBlocks.notify_all();
        }
        awaitAtLeast(shared.placedBlocks, shared.blocks);
        if (shared.failed.load(std::memory_order_relaxed)) return;
        for (int part = shared.nextTile.fetch_add(1); part <= shared.tiles;
             part = shared.nextTile.fetch_add(1))
            deposit(part);
    });
    if (shared.failed) return false;
    if (shared.onCanvas) canvas.store.noteWritten();
    return true;
}

// The vertex loop with every sine and cosine read from the run's tables.
void drawFromTables(const StepContext& ctx, const StepInputs& in, const StepSetup& s, const Turn& turn,
                    double dTheta) {
    StepTables& tables = *ctx.tables;
    const StepTables::Angles& angles = tables.angles(dTheta);
    const StepTables::Wobble& wob = tables.wobble(angles, in.style == DrawingStyle::TanThing, in.bumps);
    const StepTables::Extra* extra =
        tables.extra(angles, in.style, ctx.live.ellipseWidth, ctx.live.ellipseHeight, ctx.live.lissaDelta,
                     in.lissaPhase, ctx.frame.lissaOffset, ctx.frame.ellipseWidthOffset);
    const std::size_t count = angles.theta.size();
    const bool shared = ctx.team && ctx.team->size() > 1 && count >= ctx.sharedFrom;
    // Shared out, a new table of weights is filled as the vertices are placed.
    bool fresh = false;
    StepTables::Weights* weights =
        ctx.colour.alternate ? &tables.weightsFor(stepAngleA(ctx.colour, in.i, in.n), ctx.colour.phase,
                                                  ctx.colour.thetaMultiplier, s.p, count, fresh)
                             : nullptr;
    const StepTrig trig{angles, wob, extra, weights};
    if (shared && drawShared(ctx, in, s, turn, trig, fresh ? weights : nullptr)) return;
    if (fresh && !shared) tables.fillWeights();
    // Each vertex is placed and mapped one ahead of its deposit, and its cell fetched then,
    // so the fetch overlaps a whole vertex of work. Nothing a deposit changes bears on the
    // placing, and a point that cannot be mapped is reported at its own deposit.
    Canvas& canvas = ctx.canvas;
    const PixelMapping mapping = canvas.pixelMapping();
    double* const planes[3] = {canvas.store.planeForWriting(0), canvas.store.planeForWriting(1),
                               canvas.store.planeForWriting(2)};
    struct Ahead {
        kCoord v;
        bool finite = false, failed = false;
        int px = -1, py = -1;
    };
    const auto placeAhead = [&](std::size_t j) {
        Ahead a;
        a.v = placeVertex(ctx, in, s, turn, trig.at(j));
        a.finite = std::isfinite(a.v.X) && std::isfinite(a.v.Y);
        if (!a.finite) return a;
        bool failX = false, failY = false;
        a.px = mapping.column(a.v.X, failX);
        a.py = mapping.row(a.v.Y, failY);
        a.failed = failX || failY;
        if (canvas.pixelOnCanvas(a.px, a.py))
            prefetchCell(planes, static_cast<std::size_t>(a.py) * static_cast<std::size_t>(canvas.width()) +
                                     static_cast<std::size_t>(a.px));
        return a;
    };
    Ahead next = count > 0 ? placeAhead(0) : Ahead{};
    for (std::size_t j = 0; j < count; ++j) {
        const Ahead a = next;
        if (j + 1 < count) next = placeAhead(j + 1);
        // Such a vertex (smooth 0 from the frame batch, say) has no place in the picture
        // or the document; it is skipped and keeps its index.
        if (!a.finite) continue;
        const VertexColour colour =
            depositAtPixel(canvas, ctx.colour, trig.weight(j), a.px, a.py, a.failed, in.limit, &tables.memo);
        if (ctx.recorder)
            ctx.recorder->recordVertex(in.i, static_cast<int>(j), a.v.X, a.v.Y, packColour(colour));
    }
}

}  // namespace

double rotatePointByIota(std::string_view axis, double x, double y, double cx, double cy, double angle) {
    const kCoord p = Turn(angle).apply(x, y, cx, cy);
    return axis == "x" ? p.X : p.Y;
}

void DrawByParameters(const StepContext& ctx, const StepInputs& in) {
    if (!isDrawingStyle(in.style) || in.n < 1) return;
    StepSetup s = setUpStep(ctx, in);
    const std::optional<double> dTheta = angularStep(in.grain, s.p);
    if (!dTheta) {
        if (ctx.showMessage) ctx.showMessage("huh");
        return;
    }
    const Turn turn(s.iota);
    if (ctx.tables) {
        drawFromTables(ctx, in, s, turn, *dTheta);
        return;
    }
    double theta = 0;
    for (int j = 0; theta < kTwoPi; ++j) {
        emitVertex(ctx, in, s, turn, takeTrig(ctx, in, theta), j);
        const double next = static_cast<double>(LD(theta) + *dTheta);
        if (next == theta) break;
        theta = next;
    }
}

}  // namespace quill
