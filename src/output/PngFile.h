#pragma once
// The one place that knows how pictures become PNG files.
#include <string>

#include "engine/Canvas.h"

namespace quill {

// Writes the bitmap, byte for byte, as an 8-bit RGB PNG. The file appears under its name
// only when complete (written beside it, then renamed). Throws FileError on failure.
void writePng(const Bitmap& bitmap, const std::string& path);

// Reads an 8-bit RGB PNG back into a bitmap (blue, green, red rows from the top).
// Throws FileError when the file cannot be read or is not such a PNG.
Bitmap readPng(const std::string& path);

}  // namespace quill
