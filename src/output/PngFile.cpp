#include "output/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "engine/Canvas.h"
#include "output/Recipe.h"

namespace quill {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
void noFlush(png_structp) {}

// libpng picks each row's filter by trying all five and keeping the one with the least sum
// of absolute byte values (ties to the first of None, Sub, Up, Average, Paeth). For a row
// that repeats the row above, that choice is known without trying: Up gives all zeros, which
// only None and Sub could tie, and they do only for a row of zeros, where None comes first.
// Such rows are handed to libpng with that one filter, which writes the same bytes without
// the four trials; every other row (and the first) is still libpng's own choice.
int knownFilter(const Bitmap& bitmap, int r) {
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
bool encode(std::string* out, const Bitmap& bitmap, png_textp text, bool plain) {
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

// Reads from bytes held in memory.
struct Source {
    const std::string* bytes;
    std::size_t pos = 0;
};
void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (src->bytes->size() - src->pos < length) png_error(png, "truncated");
    std::memcpy(data, src->bytes->data() + src->pos, length);
    src->pos += length;
}

// A file that is not a good PNG is reported by the caller's message; libpng says nothing.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

enum class Want { Pixels, Recipe };

// Decodes the whole file (so that text chunks after the pixels are seen too). For Pixels
// only an 8-bit RGB picture is accepted; for Recipe any PNG will do.
bool decode(Source* src, Want want, Bitmap& bitmap, std::vector<png_byte>& scratch, std::string& recipe,
            bool& found) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, src, readBytes);
    png_read_info(png, info);
    const auto w = png_get_image_width(png, info);
    const auto h = png_get_image_height(png, info);
    const bool rgb8 = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB &&
                      png_get_bit_depth(png, info) == 8 &&
                      png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (w == 0 || h == 0 || w > 20000 || h > 20000 || (want == Want::Pixels && !rgb8)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (want == Want::Pixels) {
        bitmap.width = static_cast<int>(w);
        bitmap.height = static_cast<int>(h);
        bitmap.pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
        png_set_bgr(png);
        for (int r = 0; r < bitmap.height; ++r) png_read_row(png, bitmap.row(r), nullptr);
    } else {
        // Any layout: the rows are read into one scratch row (the caller's) and dropped.
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        scratch.resize(png_get_rowbytes(png, info));
        for (int p = 0; p < passes; ++p)
            for (png_uint_32 r = 0; r < h; ++r) png_read_row(png, scratch.data(), nullptr);
    }
    png_read_end(png, info);
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(texts[i].key, kRecipeKeyword) != 0) continue;
        const png_size_t length =
            texts[i].compression >= PNG_ITXT_COMPRESSION_NONE ? texts[i].itxt_length : texts[i].text_length;
        recipe.assign(texts[i].text, length);
        found = true;
        break;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Whether every chunk's stated length fits in the bytes that follow it. libpng allocates a
// chunk's stated length before reading it, so a few damaged bytes could otherwise claim
// gigabytes of memory.
bool chunksFit(std::string_view bytes) {
    std::size_t pos = 8;
    while (bytes.size() - pos >= 12) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
        const std::uint32_t length = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                     (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
        if (length > bytes.size() - pos - 12) return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0) break;
        pos += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

std::string readWhole(const std::string& path) {
    std::string bytes;
    int err = 0;
    switch (readRegularFile(path, bytes, err)) {
        case ReadOutcome::Read:
            return bytes;
        case ReadOutcome::Missing:
        case ReadOutcome::Unreadable:
            break;
    }
    throw FileError(ioErrorText(path, err ? err : EIO));
}

}  // namespace

bool looksLikePng(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

namespace {

std::string encodeWith(const Bitmap& bitmap, std::string_view recipe, bool plain) {
    std::string text(recipe);
    std::string key(kRecipeKeyword);
    png_text chunk{};
    if (!recipe.empty()) {
        // Compressed iTXt: the settings text and the path compress well.
        chunk.compression = PNG_ITXT_COMPRESSION_zTXt;
        chunk.key = key.data();
        chunk.text = text.data();
        chunk.itxt_length = text.size();
        chunk.lang = nullptr;
        chunk.lang_key = nullptr;
    }
    std::string out;
    out.reserve(bitmap.pixels.size() / 4 + 1024);
    if (!encode(&out, bitmap, recipe.empty() ? nullptr : &chunk, plain))
        throw FileError("The picture could not be encoded as PNG");
    return out;
}

}  // namespace

std::string encodePng(const Bitmap& bitmap, std::string_view recipe) {
    return encodeWith(bitmap, recipe, false);
}

std::string encodePngPlain(const Bitmap& bitmap, std::string_view recipe) {
    return encodeWith(bitmap, recipe, true);
}

void writePng(const Bitmap& bitmap, const std::string& path, std::string_view recipe, NameOrigin origin) {
    if (bitmap.width <= 0 || bitmap.height <= 0) throw FileError("There is no picture to write to " + path);
    const std::string bytes = encodePng(bitmap, recipe);
    if (const int err = writeFileAtomically(path, bytes, origin)) throw FileError(ioErrorText(path, err));
}

Bitmap readPng(const std::string& path) {
    const std::string bytes = readWhole(path);
    Source src{&bytes};
    Bitmap bitmap;
    std::vector<png_byte> scratch;
    std::string recipe;
    bool found = false;
    if (!looksLikePng(bytes) || !chunksFit(bytes) ||
        !decode(&src, Want::Pixels, bitmap, scratch, recipe, found))
        throw FileError("Not an 8-bit RGB PNG file: " + path);
    return bitmap;
}

std::optional<std::string> readPngRecipe(const std::string& path) {
    const std::string bytes = readWhole(path);
    if (!looksLikePng(bytes)) throw FileError("Not a PNG file: " + path);
    if (!chunksFit(bytes)) throw FileError("A damaged PNG file: " + path);
    Source src{&bytes};
    Bitmap unused;
    std::vector<png_byte> scratch;
    std::string recipe;
    bool found = false;
    if (!decode(&src, Want::Recipe, unused, scratch, recipe, found))
        throw FileError("A damaged PNG file: " + path);
    if (!found) return std::nullopt;
    return recipe;
}

}  // namespace quill
