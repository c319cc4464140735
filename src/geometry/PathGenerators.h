#pragma once
// The four generated path families: their curves, the guard on b, and what the user is told.
// Pure functions: field texts in, the path's points or the reason there are none out.
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Coord.h"

namespace quill {

enum class PathFamily { Hypotrochoid, Circle, Lissajous, Epitrochoid };

// A generated path has kPathDivisions + 1 points, at theta_i = i * step with
// step = -(pi * 2) / kPathDivisions; step and theta_i are doubles.
inline constexpr int kPathDivisions = 400;

struct PathFamilyTexts {
    std::string_view madeStatus;       // the status text after a path was made
    std::string_view badFieldMessage;  // the message when a field is not a number
    int fieldCount;                    // how many fields the family reads
};
const PathFamilyTexts& pathFamilyTexts(PathFamily family);

enum class PathOutcome {
    Made,      // points holds the path
    BadField,  // a field is not a number: nothing may change
    NoCurve,   // b = 0 for a trochoid: the path is emptied and nothing else happens
    Overflow,  // a point is not finite: refused like a bad field
};

struct GeneratedPath {
    PathOutcome outcome = PathOutcome::Made;
    std::vector<kCoord> points;
};

// Reads the fields in the family's order (hypotrochoid and epitrochoid a, b, h; circle
// radius, bumps, amplitude; Lissajous r1, omega1, delta1, r2, omega2, delta2) with the
// given decimal separator. A missing field counts as a field that is not a number.
GeneratedPath generatePath(PathFamily family, const std::vector<std::string>& fields, char decimalSeparator);

}  // namespace quill
