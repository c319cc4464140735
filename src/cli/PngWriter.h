#pragma once
// The one place that knows how pictures become PNG files.
#include <string>

namespace quill {

struct Bitmap;

// Writes the bitmap, byte for byte, as an 8-bit RGB PNG. The file appears under its name
// only when complete (written beside it, then renamed). Throws FileError on failure.
void writePng(const Bitmap& bitmap, const std::string& path);

}  // namespace quill
