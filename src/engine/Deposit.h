#pragma once
// The colour deposit: every vertex lowers one pixel of the store towards the current
// colour, and the same deposit on a white sample gives the vertex colour.
#include <array>
#include <cstddef>
#include <cstdint>

namespace quill {

class Canvas;

// What the deposit reads from the run: the floor colour, the amount removed per
// application, the colouring mode with its two multipliers, and the frame phase.
struct ColourState {
    std::array<double, 3> colour{255, 255, 255};  // red, green, blue floors
    double amount = 0.0;
    bool alternate = false;
    int stepMultiplier = 1;
    int thetaMultiplier = 1;
    double phase = 0.0;
    bool plainDeposit = false;  // walk every pass: the reference the benchmarks compare with
};

// Red, green, blue bytes.
using VertexColour = std::array<std::uint8_t, 3>;

// k = Round(limit) + 1, halves to even; a limit that is not a number counts as 0, and
// absurd ones are held to +-1000 so that a vertex stays bounded.
int depositRepetitions(double limit);

// The weights (cR, cG, cB): all 1 in normal colouring; in alternate colouring they turn
// with the step i of N, the vertex j of P and the frame phase.
std::array<double, 3> channelWeights(const ColourState& s, int i, int n, int j, int p);
// Its parts: A of step i, B of vertex j, and the weights of A and B.
double stepAngleA(const ColourState& s, int i, int n);
double vertexAngleB(double phase, int thetaMultiplier, int j, int p);
std::array<double, 3> alternateWeights(double phase, double a, double b);
// The same weights with two trigonometric calls in place of three where the phase is +0:
// then the red and green arguments are exact negatives of each other, so one sincosl gives
// the red weight's cosine and, negated, the green weight's sine. This rests on two
// properties of the C library, sinl(-x) == -sinl(x) and sincosl(x) giving the bits of
// sinl(x) and cosl(x), which pairedSineHolds checks once; where they fail, or the phase is
// anything but +0, the three calls are made.
std::array<double, 3> alternateWeightsPaired(double phase, double a, double b);

// The long double functions the paired form relies on.
struct LongDoubleTrig {
    long double (*sin)(long double);
    long double (*cos)(long double);
    void (*sincos)(long double, long double*, long double*);
};
// The C library's.
LongDoubleTrig libraryTrig();
// Whether both properties hold, bit for bit, over a fixed set of arguments of the size the
// weights take (and some awkward ones); the C library's is checked at its first use.
bool pairedSineHolds(const LongDoubleTrig& trig);
bool pairedSineHolds();

// The subtractive step applied up to `times` times to v: while threshold < v, v becomes
// max(v - ac, floor), the difference formed in long double and stored as a double. Once a
// step leaves v alone every later one does too. lowerPlain walks every pass; lowerValue
// gives the same double in a few passes (see Deposit.cpp).
double lowerPlain(double v, long double ac, long double threshold, double floor, long long times);
double lowerValue(double v, long double ac, long double threshold, double floor, long long times);

// Deposits the vertex at plane point (x, y) of step i of N; j is the vertex index and P
// the outline's nominal vertex count. Returns the vertex colour.
VertexColour addColorToPixels(Canvas& canvas, const ColourState& s, int i, int n, double x, double y,
                              double limit, int j, int p);

// The vertex colour is the deposit on a white sample, the same for the same amount, floor,
// weight and repetitions; a step that keeps them keeps it.
struct WhiteSampleMemo {
    bool valid = false;
    long double ac[3]{};
    double floor[3]{};
    long long times = 0;
    double v[3]{};
};

// The same deposit with the channel weights given (those of channelWeights).
VertexColour depositWeighted(Canvas& canvas, const ColourState& s, const std::array<double, 3>& weight,
                             double x, double y, double limit, WhiteSampleMemo* memo = nullptr);

// The same deposit at pixel (px, py) of the canvas's mapping, `failed` when the point could
// not be mapped (reported here, so in vertex order): for a caller that maps ahead.
VertexColour depositAtPixel(Canvas& canvas, const ColourState& s, const std::array<double, 3>& weight, int px,
                            int py, bool failed, double limit, WhiteSampleMemo* memo);

// The deposit's two halves, for a caller that places vertices apart from depositing them:
// the vertex colour (the white sample, kept in the memo; its three levels in `levels` when
// given), and the lowering of one cell (index y * W + x) of the three planes. times is 2 k^2
// of depositRepetitions. Given the vertex's white levels, a cell holding exactly 255 takes
// them: the same function on the same operands.
long long depositTimes(double limit);
VertexColour whiteSample(const ColourState& s, const std::array<double, 3>& weight, long long times,
                         WhiteSampleMemo* memo, double* levels = nullptr);
void lowerCell(double* const planes[3], std::size_t cell, const ColourState& s,
               const std::array<double, 3>& weight, long long times, const double* white = nullptr);
// Asks for the cell's three lines ahead of a lowering.
inline void prefetchCell(double* const planes[3], std::size_t cell) {
    for (int plane = 0; plane < 3; ++plane) __builtin_prefetch(planes[plane] + cell, 1, 3);
}

inline std::uint32_t packColour(const VertexColour& c) {
    return static_cast<std::uint32_t>(c[0]) * 65536u + static_cast<std::uint32_t>(c[1]) * 256u + c[2];
}

}  // namespace quill
