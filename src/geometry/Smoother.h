#pragma once
// A smoother made from a path, as the window rebuilds its two after every change of the
// path: ready only when the path holds five points or more.
#include <memory>

#include "geometry/Bezier.h"
#include "geometry/Curve.h"

namespace quill {

inline constexpr int kSamplesPerSegment = 100;
inline constexpr int kFewestSmoothedPoints = 5;

std::unique_ptr<kBezier> buildSmoother(const kCurve& path, bool fromOrigin);

}  // namespace quill
