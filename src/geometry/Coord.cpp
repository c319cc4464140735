/*
 * Measures distance from the origin, widening both coordinates before squaring them.
 */
#include "geometry/Coord.h"

#include <cmath>

namespace quill {

double kCoord::Length() const {
    const long double x = X;
    const long double y = Y;
    return static_cast<double>(std::sqrt(x * x + y * y));
}

}  // namespace quill
