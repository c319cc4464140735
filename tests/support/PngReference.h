#pragma once
// The PNG encoder with its filter choice for rows that repeat the row above only (every other
// row tried by libpng itself), as it stood before the filters were worked out on threads
// ahead of the writing: kept as the reference the benchmark times the encoder against.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Canvas.h"

namespace quill::reference {

inline void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
inline void noFlush(png_structp) {}

// libpng picks each row's filter by trying all five and keeping the one with the least sum
// of absolute byte values (ties to the first of None, Sub, Up, Average, Paeth). For a row
// that repeats the row above, that choice is known without trying: Up gives all zeros, which
// only None and Sub could tie, and they do only for a row of zeros, where None comes first.
// Such rows are handed to libpng with that one filter, which writes the same bytes without
// the four trials; every other row (and the first) is still libpng's own choice.
inline int knownFilter(const Bitmap& bitmap, int r) {
    if (r == 0 || bitmap.height == 1 || bitmap.width == 1) return PNG_ALL_FILTERS;
    const std::size_t bytes = static_cast<std::size_t>(bitmap.width) * 3;
    const std::uint8_t* row = bitmap.row(r);
    if (std::memcmp(row, bitmap.row(r - 1), bytes) != 0) return PNG_ALL_FILTERS;
    // A row of zeros: its first byte is 0 and every byte equals the one after it.
    const bool zeros = row[0] == 0 && std::memcmp(row, row + 1, bytes - 1) == 0;
    return zeros ? PNG_FILTER_NONE : PNG_FILTER_UP;
}

// libpng reports errors by longjmp; the encoding runs in a function of its own with no
// objects that need destructors between setjmp and the calls that may jump. `plain` lets
// libpng choose every row's filter (the reference the quick choice is tested against).
inline bool encode(std::string* out, const Bitmap& bitmap, png_textp text, bool plain) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (text) png_set_text(png, info, text, 1);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_set_bgr(png);  // the bitmap holds blue, green, red
    // All filters stay enabled from the first row on (so the compressor is set up as for
    // libpng's own choice, and the previous row is kept); a row's known filter narrows
    // them for that row only.
    if (!plain) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    for (int r = 0; r < bitmap.height; ++r) {
        if (!plain) png_set_filter(png, PNG_FILTER_TYPE_BASE, knownFilter(bitmap, r));
        png_write_row(png, const_cast<png_bytep>(bitmap.row(r)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The PNG bytes of the bitmap, without a recipe.
inline std::string encodePng(const Bitmap& bitmap) {
    std::string out;
    out.reserve(bitmap.pixels.size() / 4 + 1024);
    encode(&out, bitmap, nullptr, false);
    return out;
}

}  // namespace quill::reference
