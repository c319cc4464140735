#include "output/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Errors.h"
#include "base/FileIo.h"
#include "base/WorkerTeam.h"
#include "engine/Canvas.h"
#include "output/Recipe.h"

namespace quill {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
void noFlush(png_structp) {}

// libpng picks each row's filter by trying all five and keeping the one with the least sum,
// over the filtered bytes read as signed, of their magnitudes (ties to the first of None,
// Sub, Up, Average, Paeth). That choice is worked out here, on several threads and ahead of
// the writing, and libpng is handed each row with its one filter: it then writes the same
// bytes without the trials. The first row, and every row of a picture one pixel wide or
// high, is left to libpng (its previous row is zeros there, and it drops filters of no use),
// so the compressor is also set up exactly as for libpng's own choice. The sums do not
// depend on the order of a pixel's three bytes, so the bitmap's blue-green-red rows give the
// choice for libpng's red-green-blue ones.
unsigned magnitude(unsigned v) {
    v &= 0xff;
    return v < 128 ? v : 256 - v;
}

struct FilterSums {
    std::uint64_t none = 0, sub = 0, up = 0, average = 0, paeth = 0;
};

// Bytes first..last - 1 of a row, first at least 3 (the first pixel has no left neighbour).
void addSums(const std::uint8_t* row, const std::uint8_t* above, std::size_t first, std::size_t last,
             FilterSums& sums) {
    for (std::size_t i = first; i < last; ++i) {
        const unsigned x = row[i], a = row[i - 3], b = above[i], c = above[i - 3];
        sums.none += magnitude(x);
        sums.sub += magnitude(x - a);
        sums.up += magnitude(x - b);
        sums.average += magnitude(x - ((a + b) >> 1));
        const int pa = std::abs(static_cast<int>(b) - static_cast<int>(c));
        const int pb = std::abs(static_cast<int>(a) - static_cast<int>(c));
        const int pc = std::abs(static_cast<int>(a + b) - 2 * static_cast<int>(c));
        const unsigned predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        sums.paeth += magnitude(x - predicted);
    }
}

#if defined(__SSE2__)
// The same sums sixteen bytes at a time: a filtered byte's magnitude is the smaller of it and
// its negation as unsigned bytes; Paeth's distances are taken in 16-bit lanes.
__m128i magnitudes(__m128i v) {
    return _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
}
__m128i byteSums(__m128i v) {
    return _mm_sad_epu8(v, _mm_setzero_si128());
}
__m128i absolute16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}
__m128i paethPredictor16(__m128i a, __m128i b, __m128i c) {
    const __m128i p = _mm_sub_epi16(b, c);
    const __m128i q = _mm_sub_epi16(a, c);
    const __m128i pa = absolute16(p), pb = absolute16(q), pc = absolute16(_mm_add_epi16(p, q));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i notB = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(notB, b), _mm_and_si128(notB, c));
    return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
}

std::size_t addSumsWide(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes,
                        FilterSums& sums) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    __m128i none = zero, sub = zero, up = zero, average = zero, paeth = zero;
    std::size_t i = 3;
    for (; i + 16 <= bytes; i += 16) {
        const auto load = [](const std::uint8_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const __m128i x = load(row + i), a = load(row + i - 3), b = load(above + i), c = load(above + i - 3);
        none = _mm_add_epi64(none, byteSums(magnitudes(x)));
        sub = _mm_add_epi64(sub, byteSums(magnitudes(_mm_sub_epi8(x, a))));
        up = _mm_add_epi64(up, byteSums(magnitudes(_mm_sub_epi8(x, b))));
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        average = _mm_add_epi64(average, byteSums(magnitudes(_mm_sub_epi8(x, mean))));
        const __m128i low = paethPredictor16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                             _mm_unpacklo_epi8(c, zero));
        const __m128i high = paethPredictor16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                              _mm_unpackhi_epi8(c, zero));
        paeth = _mm_add_epi64(paeth, byteSums(magnitudes(_mm_sub_epi8(x, _mm_packus_epi16(low, high)))));
    }
    const auto total = [](__m128i v) {
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(v)) +
               static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
    };
    sums.none += total(none);
    sums.sub += total(sub);
    sums.up += total(up);
    sums.average += total(average);
    sums.paeth += total(paeth);
    return i;
}
#endif

int chosenFilter(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    // A row that repeats the row above: Up gives all zeros, which only None and Sub could tie,
    // and they do only for a row of zeros, where None comes first.
    if (std::memcmp(row, above, bytes) == 0) {
        const bool zeros = row[0] == 0 && std::memcmp(row, row + 1, bytes - 1) == 0;
        return zeros ? PNG_FILTER_NONE : PNG_FILTER_UP;
    }
    FilterSums sums;
    // The first pixel has no left neighbour (taken as 0).
    for (std::size_t i = 0; i < 3 && i < bytes; ++i) {
        const unsigned x = row[i], b = above[i];
        sums.none += magnitude(x);
        sums.sub += magnitude(x);
        sums.up += magnitude(x - b);
        sums.average += magnitude(x - (b >> 1));
        sums.paeth += magnitude(x - b);
    }
#if defined(__SSE2__)
    const std::size_t done = addSumsWide(row, above, bytes, sums);
#else
    const std::size_t done = 3;
#endif
    addSums(row, above, done, bytes, sums);
    int best = PNG_FILTER_NONE;
    std::uint64_t least = sums.none;
    const std::pair<std::uint64_t, int> others[] = {{sums.sub, PNG_FILTER_SUB},
                                                    {sums.up, PNG_FILTER_UP},
                                                    {sums.average, PNG_FILTER_AVG},
                                                    {sums.paeth, PNG_FILTER_PAETH}};
    for (const auto& [sum, filter] : others)
        if (sum < least) {
            least = sum;
            best = filter;
        }
    return best;
}

// Every row's filter, worked out in bands of rows: by threads that take the next band left,
// and by the writer, which asks for each row's filter in turn and works out any band not
// yet taken itself, so that it waits only for bands that others are already working on.
class RowFilters {
public:
    explicit RowFilters(const Bitmap& bitmap)
        : bitmap_(bitmap),
          bands_((bitmap.height + kBandRows - 1) / kBandRows),
          filters_(static_cast<std::size_t>(bitmap.height)),
          done_(static_cast<std::size_t>(bands_)) {}

    int filterOf(int r) {
        if (r == 0 || bitmap_.height == 1 || bitmap_.width == 1) return PNG_ALL_FILTERS;
        std::atomic<int>& done = done_[static_cast<std::size_t>(r / kBandRows)];
        while (done.load(std::memory_order_acquire) == 0) {
            const int band = next_.fetch_add(1, std::memory_order_relaxed);
            if (band < bands_) {
                work(band);
            } else {
                awaitAtLeast(done, 1);
            }
        }
        return filters_[static_cast<std::size_t>(r)];
    }

    // A helping thread's part: bands until none is left.
    void help() {
        for (int band = next_.fetch_add(1, std::memory_order_relaxed); band < bands_;
             band = next_.fetch_add(1, std::memory_order_relaxed))
            work(band);
    }

private:
    static constexpr int kBandRows = 32;

    void work(int band) {
        const std::size_t bytes = static_cast<std::size_t>(bitmap_.width) * 3;
        const int last = std::min(bitmap_.height, (band + 1) * kBandRows);
        for (int r = std::max(1, band * kBandRows); r < last; ++r)
            filters_[static_cast<std::size_t>(r)] =
                static_cast<std::uint8_t>(chosenFilter(bitmap_.row(r), bitmap_.row(r - 1), bytes));
        std::atomic<int>& done = done_[static_cast<std::size_t>(band)];
        done.store(1, std::memory_order_release);
        done.notify_all();
    }

    const Bitmap& bitmap_;
    const int bands_;
    std::vector<std::uint8_t> filters_;
    std::vector<std::atomic<int>> done_;
    std::atomic<int> next_{0};
};

// libpng reports errors by longjmp; the encoding runs in a function of its own with no
// objects that need destructors between setjmp and the calls that may jump. Without
// `filters` libpng chooses every row's filter (the plain encoder the choice is tested against).
bool encode(std::string* out, const Bitmap& bitmap, png_textp text, RowFilters* filters) {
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
    // libpng's own choice, and the previous row is kept); a row's chosen filter narrows
    // them for that row only.
    if (filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    for (int r = 0; r < bitmap.height; ++r) {
        if (filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters->filterOf(r));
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
// A warning (a text chunk libpng drops) is only kept, where the caller asks for it.
void quietWarning(png_structp png, png_const_charp message) {
    if (auto* warnings = static_cast<std::string*>(png_get_error_ptr(png)))
        *warnings += std::string(message) + "\n";
}

enum class Want { Pixels, Recipe };

// Decodes the whole file (so that text chunks after the pixels are seen too). For Pixels
// only an 8-bit RGB picture is accepted; for Recipe any PNG will do.
bool decode(Source* src, Want want, Bitmap& bitmap, std::vector<png_byte>& scratch, std::string& recipe,
            bool& found, std::string* warnings = nullptr) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, warnings, quietError, quietWarning);
    if (!png) return false;
    // A text chunk unpacks into at most this much (with room for the keyword and the iTXt
    // fields); a larger one is dropped with a warning rather than claiming the memory.
    if (want == Want::Recipe) png_set_chunk_malloc_max(png, kMaxRecipeBytes + 4096);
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

// What the file's text chunks say of a recipe, from their bytes alone: whether a chunk holds
// the recipe's keyword, its stated length, and whether any text chunk (or any chunk of
// unknown type: a damaged type) fails its check sum. chunksFit() must hold.
struct RecipeChunks {
    bool named = false;
    std::size_t length = 0;
    bool damaged = false;
};

RecipeChunks recipeChunks(std::string_view bytes) {
    RecipeChunks out;
    std::size_t pos = 8;
    const std::string_view keyword(kRecipeKeyword);
    while (bytes.size() - pos >= 12) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
        const std::uint32_t length = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                     (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
        const std::string_view type(bytes.data() + pos + 4, 4);
        const bool text = type == "tEXt" || type == "zTXt" || type == "iTXt";
        const bool known = text || type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND" ||
                           std::islower(static_cast<unsigned char>(type[0]));
        if (text || !known) {
            const auto* crcAt = p + 8 + length;
            const std::uint32_t stored = (std::uint32_t{crcAt[0]} << 24) | (std::uint32_t{crcAt[1]} << 16) |
                                         (std::uint32_t{crcAt[2]} << 8) | std::uint32_t{crcAt[3]};
            if (::crc32(0, p + 4, length + 4) != stored) out.damaged = true;
        }
        if (text && length > keyword.size() &&
            bytes.substr(pos + 8, keyword.size() + 1) == std::string(keyword) + '\0') {
            out.named = true;
            out.length = length;
        }
        if (type == "IEND") break;
        pos += 12 + static_cast<std::size_t>(length);
    }
    return out;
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
    static constexpr unsigned char kSignature[kPngSignatureBytes] = {137, 80, 78, 71, 13, 10, 26, 10};
    return bytes.size() >= kPngSignatureBytes &&
           std::memcmp(bytes.data(), kSignature, kPngSignatureBytes) == 0;
}

namespace {

std::string encodeWith(const Bitmap& bitmap, std::string_view recipe, bool plain, int threads) {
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
    png_textp textChunk = recipe.empty() ? nullptr : &chunk;
    bool encoded = false;
    if (plain) {
        encoded = encode(&out, bitmap, textChunk, nullptr);
    } else {
        RowFilters filters(bitmap);
        std::optional<WorkerTeam> team;
        if (threads > 1 && bitmap.height > 1) {
            try {
                team.emplace(threads);
            } catch (const std::system_error&) {
                // No threads to be had: the writer works out every filter itself.
            }
        }
        if (team) {
            // One thread writes (libpng and the compressor are one stream); the others work
            // out the filters of the rows ahead of it.
            team->run(threads, [&](int piece) {
                if (piece == 0)
                    encoded = encode(&out, bitmap, textChunk, &filters);
                else
                    filters.help();
            });
        } else {
            encoded = encode(&out, bitmap, textChunk, &filters);
        }
    }
    if (!encoded) throw FileError("The picture could not be encoded as PNG");
    return out;
}

}  // namespace

std::string encodePng(const Bitmap& bitmap, std::string_view recipe, int threads) {
    if (threads <= 0) {
        // A small picture takes longer to share out than to encode.
        const bool large = bitmap.pixels.size() >= (std::size_t{4} << 20);
        threads = large ? WorkerTeam::lastRunThreads() : 1;
    }
    return encodeWith(bitmap, recipe, false, threads);
}

std::string encodePngPlain(const Bitmap& bitmap, std::string_view recipe) {
    return encodeWith(bitmap, recipe, true, 1);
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
    const RecipeChunks chunks = recipeChunks(bytes);
    const std::string tooLarge = "The recipe in " + path + " is larger than 16 MB, the most a recipe may be";
    if (chunks.length > kMaxRecipeBytes) throw FileError(tooLarge);
    Source src{&bytes};
    Bitmap unused;
    std::vector<png_byte> scratch;
    std::string recipe;
    bool found = false;
    std::string warnings;
    if (!decode(&src, Want::Recipe, unused, scratch, recipe, found, &warnings))
        throw FileError("A damaged PNG file: " + path);
    if (found && recipe.size() > kMaxRecipeBytes) throw FileError(tooLarge);
    if (found) return recipe;
    // Unpacked past the bound: the chunk itself is sound (its check sum holds), and libpng
    // stopped unpacking it at the bound ("truncated") or for the memory it would take.
    if (chunks.named && !chunks.damaged &&
        (warnings.find("truncated") != std::string::npos || warnings.find("memory") != std::string::npos ||
         warnings.find("too large") != std::string::npos || warnings.find("limit") != std::string::npos))
        throw FileError(tooLarge);
    // A chunk that fails its check sum, or a recipe that cannot be unpacked, was a recipe
    // once: saying the picture has none would send the user looking for the wrong fault.
    if (chunks.named || chunks.damaged) throw FileError("The recipe in " + path + " is damaged");
    return std::nullopt;
}

}  // namespace quill
