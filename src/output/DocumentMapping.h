#pragma once
// The square [-E, E] x [-E, E] of the drawing plane onto the document's square 30..2030, with
// the plane's y axis turned to point down.
#include <cmath>

namespace quill {

class DocumentMapping {
public:
    static constexpr double kMargin = 30.0;
    static constexpr double kSide = 2000.0;
    static constexpr double kCentre = kMargin + kSide / 2;  // 1030
    static constexpr int kDocumentSize = 2060;

    explicit DocumentMapping(double extent)
        : extent_(extent), collapsed_(!(extent > 0.0) || !std::isfinite(extent)) {}

    // A coordinate pressed onto [-E, E]. A coordinate that is not a number has no place on
    // the plane; it goes to the centre rather than into the file as "nan".
    double clamp(double v) const {
        if (v > extent_) return extent_;
        if (v < -extent_) return -extent_;
        if (std::isnan(v)) return 0.0;
        return v;
    }

    // With no extent (every vertex at the origin) the square has no size to divide by: every
    // point is the centre of the document.
    double x(double v) const {
        if (collapsed_) return kCentre;
        const long double e = extent_;
        return static_cast<double>((static_cast<long double>(clamp(v)) + e) / (2.0L * e) * 2000.0L + 30.0L);
    }
    double y(double v) const {
        if (collapsed_) return kCentre;
        const long double e = extent_;
        return static_cast<double>((e - static_cast<long double>(clamp(v))) / (2.0L * e) * 2000.0L + 30.0L);
    }

private:
    double extent_;
    bool collapsed_;
};

}  // namespace quill
