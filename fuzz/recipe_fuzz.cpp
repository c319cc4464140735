// The recipe a PNG carries, read from bytes of any kind: as a recipe text, and inside a PNG
// file (damaged chunks, odd compression, any chunk order). Neither reader may crash or read
// outside its input; a text that parses must write and parse back to the same recipe, and a
// picture written with a recipe gives that recipe back.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "base/Errors.h"
#include "base/FileIo.h"
#include "engine/Canvas.h"
#include "output/PngFile.h"
#include "output/Recipe.h"

namespace {

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || a == b;
}

bool sameRecipe(const quill::Recipe& a, const quill::Recipe& b) {
    if (a.run != b.run || a.cb31 != b.cb31 || a.grainEnd != b.grainEnd || a.pointerX != b.pointerX ||
        a.pointerY != b.pointerY || a.ranges != b.ranges || a.settings != b.settings ||
        a.path.size() != b.path.size())
        return false;
    for (std::size_t i = 0; i < a.path.size(); ++i)
        if (!sameDouble(a.path[i].X, b.path[i].X) || !sameDouble(a.path[i].Y, b.path[i].Y)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quill;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // As a recipe's text.
    try {
        const Recipe recipe = parseRecipe(bytes);
        const Recipe again = parseRecipe(recipeText(recipe));
        if (!sameRecipe(recipe, again)) __builtin_trap();
    } catch (const FileError&) {
    }

    // As a PNG file, whole.
    const std::string file = fuzz::scratchFolder("recipe") + "/in.png";
    if (writeFileAtomically(file, bytes) != 0) __builtin_trap();
    try {
        if (const auto text = readPngRecipe(file)) {
            try {
                (void)parseRecipe(*text);
            } catch (const FileError&) {
            }
        }
    } catch (const FileError&) {
    }
    try {
        (void)readPng(file);
    } catch (const FileError&) {
    }

    // As the recipe of a small picture: written, then read back the same.
    if (size <= 65536) {
        Bitmap bitmap;
        bitmap.width = 3;
        bitmap.height = 2;
        bitmap.pixels.assign(18, 200);
        try {
            writePng(bitmap, file, bytes);
            const auto back = readPngRecipe(file);
            // The chunk holds a C string: a text with a NUL in it is cut there.
            if (!bytes.empty() && bytes.find('\0') == std::string::npos && (!back || *back != bytes))
                __builtin_trap();
        } catch (const FileError&) {
        }
    }
    return 0;
}
