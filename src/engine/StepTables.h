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
#include <vector>

#include "engine/Deposit.h"

namespace quill {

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
        int style = 0, w = 0, h = 0, L = 0;
        double dTheta = 0, lissaPhase = 0, lissaOffset = 0, widthOffset = 0;
        std::vector<long double> e1, e2, e3;
    };
    const Extra* extra(const Angles& a, int style, int w, int h, int L, double lissaPhase, double lissaOffset,
                       double widthOffset);

    // The alternate colouring's channel weights of each vertex, for one value of the
    // step's angle A (when the step multiplier is 0, A is the same for every step).
    struct Weights {
        double a = 0, phase = 0;
        int thetaMultiplier = 0, p = 0;
        std::size_t count = 0;
        std::vector<std::array<double, 3>> w;
    };
    const Weights& weights(double a, double phase, int thetaMultiplier, int p, std::size_t count);

    // The last white sample of the deposit (see WhiteSampleMemo).
    WhiteSampleMemo memo;

    // Tables built so far, for the tests.
    int builds = 0;

private:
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
