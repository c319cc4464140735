#pragma once
// The one place that knows how pictures become PNG files, and how a picture carries its
// recipe (one iTXt chunk, keyword kRecipeKeyword, see output/Recipe.h).
#include <optional>
#include <string>
#include <string_view>

#include "base/FileIo.h"
#include "engine/Canvas.h"

namespace quill {

// Writes the bitmap, byte for byte, as an 8-bit RGB PNG, with the recipe text in an iTXt
// chunk before the pixels when one is given. The file is written through the program's one
// safe replacement (base/FileIo), so it appears under its name only when complete; origin
// says who chose the name (a link at a name the program chose is replaced, not followed).
// Throws FileError on failure.
void writePng(const Bitmap& bitmap, const std::string& path, std::string_view recipe = {},
              NameOrigin origin = NameOrigin::User);

// The PNG file's bytes as writePng writes them. The rows' filters are chosen on `threads`
// threads, ahead of the one thread that compresses (one stream); 0 takes as many as the last
// run for a large picture, and one for a small one. The bytes do not depend on it.
std::string encodePng(const Bitmap& bitmap, std::string_view recipe = {}, int threads = 0);
// The same bytes with libpng trying every filter on every row: the plain encoder that
// encodePng's filter choice is checked against.
std::string encodePngPlain(const Bitmap& bitmap, std::string_view recipe = {});

// Reads an 8-bit RGB PNG back into a bitmap (blue, green, red rows from the top).
// Throws FileError when the file cannot be read or is not such a PNG.
Bitmap readPng(const std::string& path);

// The largest recipe the program reads, packed or unpacked: far beyond the settings and path
// of any picture, and a bound on the time and memory a picture can claim.
constexpr std::size_t kMaxRecipeBytes = std::size_t{16} << 20;

// The recipe text a PNG file carries; nullopt when it carries none (any kind of PNG).
// Throws FileError when the file cannot be read or is not a PNG file at all, when its recipe
// is damaged ("The recipe in <file> is damaged": a text chunk that fails its check sum or
// cannot be unpacked) or larger than kMaxRecipeBytes (said at once, before it is unpacked).
std::optional<std::string> readPngRecipe(const std::string& path);

// True when the bytes begin with the PNG signature, the file's first kPngSignatureBytes.
constexpr std::size_t kPngSignatureBytes = 8;
bool looksLikePng(std::string_view bytes);

}  // namespace quill
