/*
 * Generates the points of four parametric path families from user-entered text fields, and holds
 * each family's status and error texts. generatePath reads the family's fields as numbers, refuses
 * a trochoid whose b is zero, picks the family's curve function, and samples it at kPathDivisions
 * + 1 evenly spaced angles. Each curve is evaluated in long double and narrowed to double one
 * point at a time; a point that narrows to a non-finite value discards the whole path.
 */
#include "geometry/PathGenerators.h"

#include <cmath>
#include <optional>

#include "base/NumberText.h"
#include "base/Pi.h"

namespace quill {

namespace {

using Real = long double;

constexpr std::string_view kTrochoidMessage = "Please fill in a, b and h with numbers. e.g 1, 0.5, -0.3";

// Indexed by the PathFamily value, so the rows must stay in the enum's order: hypotrochoid,
// circle, Lissajous, epitrochoid.
const PathFamilyTexts kTexts[] = {
    {"Made new hypotrochoid path", kTrochoidMessage, 3},
    {"Made new circle path", "Please fill in radius, bumps and amplitude with numbers. e.g 1, 0.5, -0.3", 3},
    {"Made new lissajous path", "Please fill in alpha, beta, delta and omega with numbers. e.g 1, 0.5, -0.3",
     6},
    {"Made new epitrochoid path", kTrochoidMessage, 3},
};

struct Point {
    Real x;
    Real y;
};

// theta is a stored double; it is widened, so every sine and cosine and every other
// operand is formed at extended precision.
Point hypotrochoid(const std::vector<double>& p, Real theta) {
    const Real a = p[0], b = p[1], h = p[2];
    // Dividing by b is why generatePath refuses a trochoid with b equal to 0 before any curve is
    // evaluated.
    const Real ratio = (a - b) / b;
    return {(a - b) * std::cos(theta) + h * std::cos(ratio * theta),
            (a - b) * std::sin(theta) - h * std::sin(ratio * theta)};
}

Point circle(const std::vector<double>& p, Real theta) {
    const Real r = p[0], k = p[1], amplitude = p[2];
    // The radius swings by amplitude around r, making k full oscillations over one turn of theta,
    // which gives the bumps.
    const Real radius = r + amplitude * std::sin(k * theta);
    return {radius * std::cos(theta), radius * std::sin(theta)};
}

Point lissajous(const std::vector<double>& p, Real theta) {
    const Real r1 = p[0], omega1 = p[1], delta1 = p[2], r2 = p[3], omega2 = p[4], delta2 = p[5];
    return {r1 * std::sin(omega1 * theta + delta1), r2 * std::sin(omega2 * theta + delta2)};
}

Point epitrochoid(const std::vector<double>& p, Real theta) {
    const Real a = p[0], b = p[1], h = p[2];
    const Real ratio = (a + b) / b;
    return {(a + b) * std::cos(theta) - h * std::cos(ratio * theta),
            (a + b) * std::sin(theta) - h * std::sin(ratio * theta)};
}

using Curve = Point (*)(const std::vector<double>&, Real);

Curve curveOf(PathFamily family) {
    switch (family) {
        case PathFamily::Hypotrochoid:
            return hypotrochoid;
        case PathFamily::Circle:
            return circle;
        case PathFamily::Lissajous:
            return lissajous;
        case PathFamily::Epitrochoid:
            return epitrochoid;
    }
    // Reached only for a value outside the four enumerators.
    return circle;
}

std::optional<std::vector<double>> readFields(const std::vector<std::string>& fields, int count,
                                              char separator) {
    // Fields beyond count are never read.
    if (fields.size() < static_cast<std::size_t>(count)) return std::nullopt;
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        const std::optional<double> v = parseNumber(fields[static_cast<std::size_t>(i)], separator);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

bool isTrochoid(PathFamily family) {
    return family == PathFamily::Hypotrochoid || family == PathFamily::Epitrochoid;
}

}  // namespace

const PathFamilyTexts& pathFamilyTexts(PathFamily family) {
    return kTexts[static_cast<int>(family)];
}

GeneratedPath generatePath(PathFamily family, const std::vector<std::string>& fields, char decimalSeparator) {
    GeneratedPath out;
    const std::optional<std::vector<double>> values =
        readFields(fields, pathFamilyTexts(family).fieldCount, decimalSeparator);
    if (!values) {
        out.outcome = PathOutcome::BadField;
        return out;
    }
    if (isTrochoid(family) && (*values)[1] == 0) {
        out.outcome = PathOutcome::NoCurve;
        return out;
    }
    const Curve curve = curveOf(family);
    // The step and each angle are stored doubles; theta_i is i times the step, never a sum.
    const double step = static_cast<double>(-(kPi * 2) / kPathDivisions);
    out.points.reserve(kPathDivisions + 1);
    for (int i = 0; i <= kPathDivisions; ++i) {
        const double theta = static_cast<double>(static_cast<Real>(i) * step);
        const Point p = curve(*values, theta);
        // Overflow shows up at this narrowing: a radius and an amplitude of 1e308 give a circle
        // radius near 2e308 where the sine nears 1, which no double can hold.
        const kCoord point(static_cast<double>(p.x), static_cast<double>(p.y));
        // Extreme fields overflow; a path with a point that is not finite is refused whole.
        if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
            out.outcome = PathOutcome::Overflow;
            // Points made before the bad one are dropped too, so an Overflow result never carries
            // a partial path.
            out.points.clear();
            return out;
        }
        out.points.push_back(point);
    }
    return out;
}

}  // namespace quill
