#pragma once
// The smoother: a path's points as a chain of cubic Bezier segments, measured so that a
// fraction t of the way can be asked for.
#include <vector>

#include "geometry/Coord.h"

namespace quill {

struct Section {
    double SegmentLength = 0.0;
    double CumulativeLength = 0.0;
};

class kBezier {
public:
    bool Setup(int n, int samples);
    void AddKnot(double x, double y);
    double Calculate(bool fromOrigin);
    double XAt(double t) const;
    double YAt(double t) const;
    bool IsReady() const { return Ready; }

    double SegmentX(int k, double u) const;
    double SegmentY(int k, double u) const;
    double MeasureSegment(int k, bool fromOrigin) const;
    int FindSection(double d) const;
    static double Interpolate(double ya, double yb, double xa, double x, double xb);

    std::vector<kCoord> Knots;
    bool Ready = false;
    int KnotCount = 0;
    int KnotsAdded = 0;
    std::vector<kCoord> ControlPoints;
    std::vector<Section> Sections;
    int SamplesPerSegment = 0;
    double TotalLength = 0.0;
};

}  // namespace quill
