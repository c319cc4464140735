#include "output/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "engine/Canvas.h"

namespace quill {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Where the encoder's bytes go; the first failed write's errno is kept for the message.
struct PngSink {
    AtomicFile* file;
    int err = 0;
};

void writeToSink(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->err != 0) return;
    sink->err = sink->file->write(std::string_view(reinterpret_cast<const char*>(data), size));
    if (sink->err != 0) png_error(png, "write failed");
}

void flushSink(png_structp) {}

// The failure is reported by the caller, with the file's name; libpng's own text would only
// repeat it on standard error.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng reports errors by longjmp; the encoding runs in a function of its own with no
// objects that need destructors between setjmp and the calls that may jump.
bool encode(PngSink* sink, const Bitmap& bitmap) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, nullptr);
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
    png_set_write_fn(png, sink, writeToSink, flushSink);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_set_bgr(png);  // the bitmap holds blue, green, red
    for (int r = 0; r < bitmap.height; ++r) png_write_row(png, const_cast<png_bytep>(bitmap.row(r)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void writePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.width <= 0 || bitmap.height <= 0) throw FileError("There is no picture to write to " + path);
    AtomicFile file(path);
    if (const int err = file.open()) throw FileError(ioErrorText(path, err));
    PngSink sink{&file};
    const bool encoded = encode(&sink, bitmap);
    if (!encoded) throw FileError(ioErrorText(path, sink.err ? sink.err : EIO));
    if (const int err = file.commit()) throw FileError(ioErrorText(path, err));
}

}  // namespace quill

namespace quill {

namespace {

bool decode(std::FILE* in, Bitmap& bitmap) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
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
    png_init_io(png, in);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8 ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const auto w = png_get_image_width(png, info);
    const auto h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > 20000 || h > 20000) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    bitmap.width = static_cast<int>(w);
    bitmap.height = static_cast<int>(h);
    bitmap.pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
    png_set_bgr(png);
    for (int r = 0; r < bitmap.height; ++r) png_read_row(png, bitmap.row(r), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Bitmap readPng(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in) throw FileError(ioErrorText(path, errno));
    Bitmap bitmap;
    if (!decode(in.get(), bitmap)) throw FileError("Not an 8-bit RGB PNG file: " + path);
    return bitmap;
}

}  // namespace quill
