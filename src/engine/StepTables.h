#pragma once
// Sines and cosines that depend only on the vertex index, kept from step to step.
//
// A step's vertex angles theta_j follow from its angular step alone, and most styles take
// sines of theta_j times numbers that stay the same over a run (bumps when they do not
// ramp, the ellipse items, the Lissajous delta, the frame offsets). Each table below is
// keyed by every operand of its functions, so a table is reused only when the functions
// would be given the very same arguments, and the values are those the functions return.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/DrawingStyle.h"
#include "engine/Deposit.h"

namespace quill {

class WorkerTeam;

class StepTables {
public:
    // theta_j of a step, as the vertex loop accumulates it, and cos and sin of each
    // (the function taken on the widened angle, stored as a double).
    struct Angles {
        double dTheta = 0;
        std::vector<double> theta, c, z;
    };
    const Angles& angles(double dTheta);

    // The wobble's sine, and for "Tan Thing" its cosine, of each vertex angle.
    struct Wobble {
        double dTheta = 0, beta = 0;
        bool tan = false;
        std::vector<long double> s, c;
    };
    const Wobble& wobble(const Angles& a, bool tan, double beta);

    // The terms styles 6, 7 and 8 add per vertex (see shapeTerms in StepGenerator.cpp).
    struct Extra {
        DrawingStyle style = DrawingStyle::None;
        int w = 0, h = 0, L = 0;
        double dTheta = 0, lissaPhase = 0, lissaOffset = 0, widthOffset = 0;
        std::vector<long double> e1, e2, e3;
    };
    const Extra* extra(const Angles& a, DrawingStyle style, int w, int h, int L, double lissaPhase,
                       double lissaOffset, double widthOffset);

    // The alternate colouring's channel weights of each vertex, for one value of the
    // step's angle A (when the step multiplier is 0, A is the same for every step).
    struct Weights {
        double a = 0, phase = 0;
        int thetaMultiplier = 0, p = 0;
        std::size_t count = 0;
        std::vector<std::array<double, 3>> w;
    };
    // When it is keyed anew (`fresh`), its entries are left for the caller to fill, with
    // weightOf for each or fillWeights for all.
    Weights& weightsFor(double a, double phase, int thetaMultiplier, int p, std::size_t count, bool& fresh);
    static std::array<double, 3> weightOf(const Weights& g, std::size_t j);
    void fillWeights();

    // The last white sample of the deposit (see WhiteSampleMemo).
    WhiteSampleMemo memo;

    // A step's vertices placed before any is deposited, when several threads share a step.
    struct Placed {
        double x = 0, y = 0;
        std::uint32_t cell = 0;  // y * W + x of the pixel, when on the canvas
        bool finite = false;
        bool onCanvas = false;
        VertexColour colour{};
        double white[3]{};  // the white sample's levels, for a cell that is still white
    };
    std::vector<Placed> placed;
    // One white-sample memo for every block of vertices placed apart. Threads placing
    // neighbouring blocks write theirs at every vertex: each has cache lines of its own.
    struct alignas(64) BlockMemo {
        WhiteSampleMemo memo;
    };
    std::vector<BlockMemo> blockMemos;
    // For every block and part of the store, the vertices deposited there, in order; each
    // list's ends on a cache line of their own, for the same reason.
    struct alignas(64) TileList {
        std::vector<std::uint32_t> vertices;
    };
    std::vector<TileList> tileLists;

    // Tables built so far, for the tests.
    int builds = 0;

    // Threads to build long tables with; every entry is computed alone, so the values do
    // not depend on it.
    WorkerTeam* team = nullptr;

private:
    void forBlocks(std::size_t count, const std::function<void(std::size_t, std::size_t)>& body);
    Angles angles_;
    bool anglesValid_ = false;
    Wobble wobble_;
    bool wobbleValid_ = false;
    Extra extra_;
    bool extraValid_ = false;
    Weights weights_;
    bool weightsValid_ = false;
};

}  // namespace quill
