#include "engine/Canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/Errors.h"
#include "engine/PixelConversion.h"

namespace quill {

namespace {

int clampSide(int v) {
    return std::clamp(v, 1, PixelAccumulator::kMaxSide);
}

}  // namespace

void PixelAccumulator::resize(int w, int h) {
    w = clampSide(w);
    h = clampSide(h);
    if (w != width_ || h != height_) {
        const int keepW = std::min(w, width_);
        const int keepH = std::min(h, height_);
        for (auto& plane : planes_) {
            std::vector<double> grown(static_cast<std::size_t>(w) * h, 0.0);
            // Row 0 is the bottom in both sizes, so the overlap is the lower-left corner.
            for (int y = 0; y < keepH; ++y)
                std::memcpy(grown.data() + static_cast<std::size_t>(y) * w,
                            plane.data() + static_cast<std::size_t>(y) * width_, sizeof(double) * keepW);
            plane.swap(grown);
        }
        width_ = w;
        height_ = h;
    }
    markAll();
}

void PixelAccumulator::fill(double v) {
    for (auto& plane : planes_) std::fill(plane.begin(), plane.end(), v);
    markAll();
}

void PixelAccumulator::markPixel(int x, int y) {
    extendBand(y);
    if (y >= wholeLow_ && y <= wholeHigh_) return;
    // Past this many cells converting whole rows is as cheap, and the list stays small.
    const std::size_t cap = std::max<std::size_t>(4096, static_cast<std::size_t>(width_) * height_ / 16);
    if (pixels_.size() >= cap) {
        markRow(y);
        return;
    }
    pixels_.push_back(static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(width_) +
                      static_cast<std::uint32_t>(x));
}

int Canvas::widthForIndex(int itemIndex) {
    const int w = 400 + 100 * itemIndex;
    return w == 2000 ? 1920 : w;
}

int Canvas::heightForIndex(int itemIndex) {
    return 400 + 100 * itemIndex;
}

void Canvas::setDimensions(int w, int h) {
    store.resize(w, h);
    makeBitmap();
}

void Canvas::convertRows(int low, int high) {
    const int w = width();
    const int h = height();
    const double* red = store.plane(0);
    const double* green = store.plane(1);
    const double* blue = store.plane(2);
    for (int y = low; y <= high; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * w;
        convertPixels(red + at, green + at, blue + at, bitmap.row(h - 1 - y), w);
    }
}

void Canvas::makeBitmap() {
    bitmap.width = store.width();
    bitmap.height = store.height();
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 3);
    // A run that is refused after resizing must not leave a blank picture behind.
    convertRows(0, height() - 1);
    store.clearDirty();
    store.markShownAll();
}

std::pair<int, int> Canvas::drawArrayOnImage() {
    if (bitmap.width != width() || bitmap.height != height()) makeBitmap();
    if (!store.hasDirtyRows()) return {0, -1};
    const int w = width();
    const int h = height();
    const double* red = store.plane(0);
    const double* green = store.plane(1);
    const double* blue = store.plane(2);
    convertRows(store.wholeLow(), store.wholeHigh());
    for (const std::uint32_t cell : store.dirtyPixels()) {
        const int y = static_cast<int>(cell / static_cast<std::uint32_t>(w));
        const int x = static_cast<int>(cell % static_cast<std::uint32_t>(w));
        convertPixels(red + cell, green + cell, blue + cell, bitmap.row(h - 1 - y) + 3 * x, 1);
    }
    const std::pair<int, int> rows{h - 1 - store.dirtyHigh(), h - 1 - store.dirtyLow()};
    store.clearDirty();
    return rows;
}

int Canvas::getPixelFromReal(std::string_view axis, double v) {
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) return -1;
    const long double s = currentScale;
    long double q;
    if (axis == "x")
        q = ((static_cast<long double>(w) / h) * s + v) * (static_cast<long double>(h) / w) * w / (s * 2);
    else
        q = (v + s) * h / (s * 2);
    if (!(q < 0x1p63L && q > -0x1p63L - 1)) {
        if (onMappingError) onMappingError(RangeError("Invalid floating point operation"));
        return -1;
    }
    const auto whole = static_cast<std::int64_t>(q);  // toward zero: -0.6 lands in pixel 0
    if (whole < INT32_MIN || whole > INT32_MAX) return -1;
    return static_cast<int>(whole);
}

bool Canvas::viewToBitmap(int vx, int vy, int& bx, int& by) const {
    const int w = width();
    const int h = height();
    if (vx < 0 || vy < 0 || w <= 0 || h <= 0) return false;
    // The longer side spans the 600 view pixels; both axes share that scale.
    const std::int64_t side = std::max(w, h);
    const std::int64_t x = static_cast<std::int64_t>(vx) * side / 600;
    const std::int64_t y = static_cast<std::int64_t>(vy) * side / 600;
    if (x >= w || y >= h) return false;
    bx = static_cast<int>(x);
    by = static_cast<int>(y);
    return true;
}

void Canvas::setBitmapPixel(int bx, int by, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (bx < 0 || by < 0 || bx >= bitmap.width || by >= bitmap.height) return;
    std::uint8_t* p = bitmap.row(by) + 3 * bx;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    if (pixelOnCanvas(bx, height() - 1 - by)) store.markPixel(bx, height() - 1 - by);
}

double ConvertXtoXCoord(int px, int startScalePosition) {
    const long double s0 = startScalePosition / 100.0L;
    return static_cast<double>(-s0 + (s0 * 2 / 600) * px);
}

double ConvertYtoYCoord(int py, int startScalePosition) {
    const long double s0 = startScalePosition / 100.0L;
    return static_cast<double>(s0 - (s0 * 2 / 600) * py);
}

}  // namespace quill
