/*
 * Builds a measured smoother from a path; a path shorter than kFewestSmoothedPoints gets a
 * smoother never set up, whose XAt and YAt return 0.
 */
#include "geometry/Smoother.h"

namespace quill {

std::unique_ptr<kBezier> buildSmoother(const kCurve& path, bool fromOrigin) {
    auto smoother = std::make_unique<kBezier>();
    const int n = path.GetLength();
    if (n < kFewestSmoothedPoints) return smoother;
    smoother->Setup(n, kSamplesPerSegment);
    for (int i = 0; i < n; ++i) smoother->AddKnot(path.GetXofI(i), path.GetYofI(i));
    smoother->Calculate(fromOrigin);
    return smoother;
}

}  // namespace quill
