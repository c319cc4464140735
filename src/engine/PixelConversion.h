#pragma once
// Store levels to bitmap bytes: the nearest integer (halves to even), its low 8 bits.
#include <cstdint>

namespace quill {

// The plain conversion of one level. A level that is not a number or lies beyond the
// 64-bit integer range has no integer; it gives 0 (the store never holds one).
std::uint8_t levelByte(double v);

// Fills count pixels (blue, green, red bytes) from three plane rows; byte-identical to
// levelByte on every element, only faster.
void convertPixels(const double* red, const double* green, const double* blue, std::uint8_t* bgr, int count);

}  // namespace quill
