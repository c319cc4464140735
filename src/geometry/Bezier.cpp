/*
 * Turns a sequence of knots into joined cubic Bezier segments, measured so that callers can sample
 * the chain by fraction of its length. Calls must run Setup, then exactly the announced number of
 * AddKnot calls, then Calculate; before that, XAt and YAt return 0. Calculate places the control
 * points, sums each segment as a run of chords, and stores the running lengths that XAt and YAt
 * binary-search.
 */
#include "geometry/Bezier.h"

#include <cmath>
#include <cstddef>

namespace quill {

namespace {

using Real = long double;

// One coordinate of a cubic Bezier at u, formed at extended precision.
double cubic(Real u, Real p0, Real p1, Real p2, Real p3) {
    const Real v = 1 - u;
    const Real v2 = v * v;
    const Real u2 = u * u;
    return static_cast<double>(v2 * v * p0 + 3 * u * v2 * p1 + 3 * u2 * v * p2 + u2 * u * p3);
}

std::size_t index(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

bool kBezier::Setup(int n, int samples) {
    Knots.clear();
    ControlPoints.clear();
    Sections.clear();
    Ready = false;
    KnotCount = 0;
    KnotsAdded = 0;
    SamplesPerSegment = 0;
    TotalLength = 0.0;
    // Fewer than two knots make no segment; the smoother then stays not ready.
    if (n < 2 || samples < 1) return Ready;
    KnotCount = n;
    SamplesPerSegment = samples;
    Knots.resize(index(n));
    // Each of the n-1 segments has four control points, and neighbours share their end point, so
    // 3(n-1)+1 = 3n-2; for n=3 that is 7.
    ControlPoints.resize(3 * index(n) - 2);
    Ready = true;
    return Ready;
}

void kBezier::AddKnot(double x, double y) {
    if (!Ready) return;
    // A knot beyond the announced count is counted, never stored: Calculate then refuses.
    if (KnotsAdded < KnotCount) Knots[index(KnotsAdded)] = kCoord(x, y);
    // Counting stops at KnotCount + 1, which is enough to mark a surplus and cannot overflow
    // however many knots follow.
    if (KnotsAdded <= KnotCount) ++KnotsAdded;
}

double kBezier::Calculate(bool fromOrigin) {
    if (!Ready) return 0.0;
    if (KnotsAdded != KnotCount) {
        // A wrong knot count drops the smoother back to not ready, so XAt and YAt return 0 until
        // Setup runs again.
        Ready = false;
        return 0.0;
    }
    const int n = KnotCount;
    std::vector<kCoord>& c = ControlPoints;
    for (int i = 0; i <= n - 2; ++i) {
        const kCoord& a = Knots[index(i)];
        const kCoord& b = Knots[index(i + 1)];
        // Inner control points sit at the thirds of each knot-to-knot chord; knots (0,0), (3,0),
        // (6,3) give c1=(1,0), c2=(2,0), c4=(4,1), c5=(5,2).
        c[index(3 * i + 1)] = kCoord(static_cast<double>((2 * Real(a.X) + b.X) / 3),
                                     static_cast<double>((2 * Real(a.Y) + b.Y) / 3));
        c[index(3 * i + 2)] = kCoord(static_cast<double>((2 * Real(b.X) + a.X) / 3),
                                     static_cast<double>((2 * Real(b.Y) + a.Y) / 3));
    }
    for (int i = 1; i <= n - 2; ++i) {
        const kCoord& before = c[index(3 * i - 1)];
        const kCoord& after = c[index(3 * i + 1)];
        // Each interior junction is the midpoint of its neighbouring control points, not the knot
        // itself, so the curve passes near rather than through interior knots; in the example,
        // c3=(3,0.5) instead of (3,0).
        c[index(3 * i)] = kCoord(static_cast<double>((Real(before.X) + after.X) / 2),
                                 static_cast<double>((Real(before.Y) + after.Y) / 2));
    }
    c.front() = Knots.front();
    c.back() = Knots.back();

    Sections.assign(index(n - 1), Section{});
    TotalLength = 0.0;
    for (int k = 0; k <= n - 2; ++k) {
        const double length = MeasureSegment(k, fromOrigin);
        Sections[index(k)].SegmentLength = length;
        TotalLength = static_cast<double>(Real(TotalLength) + length);
        Sections[index(k)].CumulativeLength = TotalLength;
    }
    return TotalLength;
}

double kBezier::SegmentX(int k, double u) const {
    const kCoord* p = &ControlPoints[index(3 * k)];
    return cubic(u, p[0].X, p[1].X, p[2].X, p[3].X);
}

double kBezier::SegmentY(int k, double u) const {
    const kCoord* p = &ControlPoints[index(3 * k)];
    return cubic(u, p[0].Y, p[1].Y, p[2].Y, p[3].Y);
}

double kBezier::MeasureSegment(int k, bool fromOrigin) const {
    // With fromOrigin, the first chord of every segment starts at (0,0) instead of the segment's
    // start, which adds that detour to each segment's length.
    kCoord prev = fromOrigin ? kCoord(0.0, 0.0) : kCoord(SegmentX(k, 0.0), SegmentY(k, 0.0));
    kCoord cur;
    double sum = 0.0;
    for (int i = 1; i <= SamplesPerSegment; ++i) {
        // u = i/samples for i = 1..samples, so the last sample lands on u=1; samples=4 gives 0.25,
        // 0.5, 0.75, 1.
        const double u = static_cast<double>(Real(i) / SamplesPerSegment);
        cur.X = SegmentX(k, u);
        cur.Y = SegmentY(k, u);
        const Real dx = Real(cur.X) - prev.X;
        const Real dy = Real(cur.Y) - prev.Y;
        sum = static_cast<double>(sum + std::sqrt(dx * dx + dy * dy));
        prev = cur;
    }
    return sum;
}

int kBezier::FindSection(double d) const {
    const int last = static_cast<int>(Sections.size()) - 1;
    int lo = 0;
    int hi = last;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        // Finds the first section whose running length exceeds d; with running lengths 2, 5, 9 and
        // d=5, lo ends at 2, so a boundary belongs to the following segment.
        if (d >= Sections[index(mid)].CumulativeLength)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // A d at or past the total leaves lo one past the end; with lengths 2, 5, 9 and d=9, lo=3 is
    // pulled back to 2.
    return lo < last ? lo : last;
}

double kBezier::Interpolate(double ya, double yb, double xa, double x, double xb) {
    // Equal ends mean a zero-length section; the midpoint avoids dividing by zero, so placeAt then
    // uses u=0.5.
    if (xa == xb) return static_cast<double>((Real(ya) + yb) / 2);
    return static_cast<double>((yb * (Real(x) - xa) + ya * (Real(xb) - x)) / (Real(xb) - xa));
}

namespace {

// The segment and local parameter of fraction t of the measured length.
struct Place {
    int segment;
    double u;
};

Place placeAt(const kBezier& b, double t) {
    // A t that is not a number counts as the start of the path.
    const double clamped = std::isnan(t) ? 0.0 : std::fmax(std::fmin(t, 1.0), 0.0);
    const double d = static_cast<double>(Real(clamped) * b.Sections.back().CumulativeLength);
    const int k = b.FindSection(d);
    const Section& s = b.Sections[static_cast<std::size_t>(k)];
    const double end = s.CumulativeLength;
    const double start = static_cast<double>(Real(end) - s.SegmentLength);
    // u grows in proportion to distance within the section, but a Bezier's speed varies along u,
    // so equal steps of t are only roughly equal distances.
    return {k, kBezier::Interpolate(0.0, 1.0, start, d, end)};
}

}  // namespace

// Answers only once the segments are measured: set up but not calculated holds no sections.
double kBezier::XAt(double t) const {
    if (!Ready || Sections.empty()) return 0.0;
    const Place p = placeAt(*this, t);
    return SegmentX(p.segment, p.u);
}

double kBezier::YAt(double t) const {
    if (!Ready || Sections.empty()) return 0.0;
    const Place p = placeAt(*this, t);
    return SegmentY(p.segment, p.u);
}

}  // namespace quill
