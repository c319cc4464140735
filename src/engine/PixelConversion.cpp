/*
 * Converts three rows of double plane levels into interleaved blue, green, red bytes, each the
 * level's nearest integer cut to its low 8 bits. With SSE2 available, convertPixels rounds four
 * pixels per channel at once. Any group in which a channel gives INT_MIN, and the last count % 4
 * pixels, go through the scalar levelByte loop instead.
 */
#include "engine/PixelConversion.h"

#include <climits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

std::uint8_t levelByte(double v) {
    // The negated test also catches NaN, so NaN and magnitudes of 2^63 or more return 0 before the
    // int64 cast.
    if (!(std::fabs(v) < 0x1p63)) return 0;
    // Going through int64 keeps the low 8 bits: 300.5 rounds to 300 under round-to-nearest-even
    // and gives 44, and -1 gives 255.
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(std::nearbyint(v)));
}

namespace {

void convertPlain(const double* red, const double* green, const double* blue, std::uint8_t* bgr, int count) {
    for (int x = 0; x < count; ++x, bgr += 3) {
        bgr[0] = levelByte(blue[x]);
        bgr[1] = levelByte(green[x]);
        bgr[2] = levelByte(red[x]);
    }
}

#if defined(__SSE2__)
// cvtpd2dq rounds in the current rounding mode, as nearbyint does, so for every level
// inside the 32-bit range it yields nearbyint's integer. Everything else comes out as
// INT_MIN (the "integer indefinite"); those pixels take the plain route.
inline __m128i roundFour(const double* p) {
    const __m128i lo = _mm_cvtpd_epi32(_mm_loadu_pd(p));
    const __m128i hi = _mm_cvtpd_epi32(_mm_loadu_pd(p + 2));
    return _mm_unpacklo_epi64(lo, hi);
}

void convertFast(const double* red, const double* green, const double* blue, std::uint8_t* bgr, int count) {
    const __m128i indefinite = _mm_set1_epi32(INT_MIN);
    int x = 0;
    for (; x + 4 <= count; x += 4, bgr += 12) {
        const __m128i r = roundFour(red + x);
        const __m128i g = roundFour(green + x);
        const __m128i b = roundFour(blue + x);
        const __m128i odd =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(r, indefinite), _mm_cmpeq_epi32(g, indefinite)),
                         _mm_cmpeq_epi32(b, indefinite));
        // A level that truly rounds to INT_MIN also matches here; the plain route gives the same
        // byte for it.
        if (_mm_movemask_epi8(odd) != 0) {
            convertPlain(red + x, green + x, blue + x, bgr, 4);
            continue;
        }
        alignas(16) std::int32_t rr[4], gg[4], bb[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(rr), r);
        _mm_store_si128(reinterpret_cast<__m128i*>(gg), g);
        _mm_store_si128(reinterpret_cast<__m128i*>(bb), b);
        for (std::ptrdiff_t k = 0; k < 4; ++k) {
            bgr[3 * k] = static_cast<std::uint8_t>(bb[k]);
            bgr[3 * k + 1] = static_cast<std::uint8_t>(gg[k]);
            bgr[3 * k + 2] = static_cast<std::uint8_t>(rr[k]);
        }
    }
    // Takes the leftover pixels: with count 10 the loop stops at x = 8, leaving two.
    convertPlain(red + x, green + x, blue + x, bgr, count - x);
}
#endif

}  // namespace

void convertPixels(const double* red, const double* green, const double* blue, std::uint8_t* bgr, int count) {
#if defined(__SSE2__)
    convertFast(red, green, blue, bgr, count);
#else
    convertPlain(red, green, blue, bgr, count);
#endif
}

}  // namespace quill
