#pragma once
// Colours as the eye compares them (CIELAB, D65), the pen nearest a colour, and pens found
// among a run's own colours.
#include <cstdint>
#include <vector>

namespace quill {

struct Lab {
    double L = 0, a = 0, b = 0;
};

// An sRGB colour, packed R * 65536 + G * 256 + B, or as three levels 0..255 (a mean of
// several colours).
Lab labOf(std::uint32_t rgb);
Lab labOf(double red, double green, double blue);
// The sRGB colour nearest a Lab colour (each channel rounded and held to 0..255).
std::uint32_t rgbOf(const Lab& lab);
// Squared distance (CIE76).
double labDistance2(const Lab& p, const Lab& q);

// The index of the colour nearest `colour`; the first of equals. `pens` is not empty.
std::size_t nearestColour(const Lab& colour, const std::vector<Lab>& pens);

// k colours that sum up the samples (k-means from a k-means++ start with a fixed seed, so the
// same samples give the same colours everywhere), darkest first. Fewer when the samples have
// fewer distinct colours; none without samples.
std::vector<Lab> coloursOfSamples(const std::vector<Lab>& samples, int k);

}  // namespace quill
