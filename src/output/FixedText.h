#pragma once
// Fixed-point number texts with '.', rounded to nearest: the document's coordinates (four
// decimals), opacities and stroke widths (three). Written straight into the caller's buffer
// so that the writer's hot loop allocates nothing.
#include <cstddef>
#include <string>

namespace quill {

// Room a caller must leave at `out` for one writeFixed.
inline constexpr std::size_t kFixedTextRoom = 352;

// Writes v with exactly `decimals` (0..9) decimals, at least one digit before the point and
// no separators, and returns the end. The text is the correctly rounded one, the same as
// std::to_chars in fixed form. A value that is not finite is written as 0.
char* writeFixed(char* out, double v, int decimals);

std::string fixedText(double v, int decimals);

}  // namespace quill
