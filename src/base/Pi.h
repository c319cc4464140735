#pragma once
// Extended-precision constants; every formula that uses them is evaluated in long double.
namespace quill {

inline constexpr long double kPi = 3.1415926535897932385L;
inline constexpr long double kTwoPi = 6.283185307179586477L;

}  // namespace quill
