#pragma once
// Store levels to bitmap bytes: the nearest integer (halves to even), its low 8 bits.
#include <climits>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

// The plain conversion of one level. A level that is not a number or lies beyond the
// 64-bit integer range has no integer; it gives 0 (the store never holds one).
std::uint8_t levelByte(double v);

// Fills count pixels (blue, green, red bytes) from three plane rows; byte-identical to
// levelByte on every element, only faster.
void convertPixels(const double* red, const double* green, const double* blue, std::uint8_t* bgr, int count);

// One pixel, as convertPixels gives it: cvtsd2si rounds as nearbyint does for every level in
// the 32-bit range; anything else (it then gives INT_MIN) takes levelByte.
inline void convertPixel(const double* red, const double* green, const double* blue, std::uint8_t* bgr) {
#if defined(__SSE2__)
    const int b = _mm_cvtsd_si32(_mm_load_sd(blue));
    const int g = _mm_cvtsd_si32(_mm_load_sd(green));
    const int r = _mm_cvtsd_si32(_mm_load_sd(red));
    if (b != INT_MIN && g != INT_MIN && r != INT_MIN) {
        bgr[0] = static_cast<std::uint8_t>(b);
        bgr[1] = static_cast<std::uint8_t>(g);
        bgr[2] = static_cast<std::uint8_t>(r);
        return;
    }
#endif
    bgr[0] = levelByte(*blue);
    bgr[1] = levelByte(*green);
    bgr[2] = levelByte(*red);
}

}  // namespace quill
