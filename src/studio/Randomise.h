#pragma once
// Picture > Randomise: the current style's shape and colour controls set from a seed, the
// same in the window and in quillora-render --randomise, on every machine.
//
// The generator is ours, so that a seed means the same values everywhere (the standard
// library's distributions differ between implementations): splitmix64 turns the seed into
// the state of a xoshiro256** stream, and a whole number from lo to hi is the top 64 bits
// of (next value x (hi - lo + 1)), added to lo (multiply-shift; its bias is below 2^-50 for
// the ranges used here). Shape and colour draw from two streams of the same seed, so that
// "colours only" gives the colours a full randomise of that seed gives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Studio;

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed);
    std::uint64_t next();
    // A whole number from lo to hi, both included (lo <= hi).
    int between(int lo, int hi);
    // True in `percent` out of 100 draws.
    bool chance(int percent) { return between(0, 99) < percent; }

private:
    std::uint64_t s_[4];
};

enum class RandomiseWhat { ShapeAndColour, ColourOnly };

// The controls a randomise sets, in the order it sets them.
std::vector<std::string_view> randomisedControls(RandomiseWhat what);

// Sets those controls as the user's changes do (lock boxes, grain pairing, labels and
// swatches follow); a value outside a control's present range is brought into it. Nothing
// else changes: size, scale, limit, path, endpoints, rotation and the SVG tab stay.
void randomiseControls(Studio& studio, std::uint64_t seed, RandomiseWhat what);

// The status line's words after a randomise: "Randomised with seed 42 (...)".
std::string randomisedText(std::uint64_t seed, RandomiseWhat what);

// A seed for the window: from the system's random source, 1 to 999 999 999 so that it is
// short enough to type again.
std::uint64_t freshSeed();

// The seed a text gives: a whole number from 0 to 2^64 - 1; false otherwise.
bool parseSeed(std::string_view text, std::uint64_t& seed);

}  // namespace quill
