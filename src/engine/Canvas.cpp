#include "engine/Canvas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/Errors.h"
#include "base/WorkerTeam.h"
#include "engine/PixelConversion.h"

namespace quill {

namespace {

int clampSide(int v) {
    return std::clamp(v, 1, PixelAccumulator::kMaxSide);
}

}  // namespace

void PixelAccumulator::Free::operator()(double* p) const {
    if (bytes > 0)
        munmap(p, bytes);
    else
        std::free(p);
}

PixelAccumulator::Plane PixelAccumulator::allocatePlane(std::size_t cells) {
    const std::size_t bytes = cells * sizeof(double);
    if (bytes >= (std::size_t{8} << 20)) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(p, bytes, MADV_HUGEPAGE);  // a hint; without it the pages are simply small
#endif
        return Plane(static_cast<double*>(p), Free{bytes});
    }
    auto* p = static_cast<double*>(std::calloc(cells, sizeof(double)));
    if (!p) throw std::bad_alloc();
    return Plane(p, Free{0});
}

void PixelAccumulator::resize(int w, int h) {
    w = clampSide(w);
    h = clampSide(h);
    if (w != width_ || h != height_) {
        const int keepW = std::min(w, width_);
        const int keepH = std::min(h, height_);
        const std::size_t cells = static_cast<std::size_t>(w) * h;
        // A fill not yet written is not written into the old cells only to be copied: the
        // overlap takes its level, and a store that only shrank keeps it pending.
        const bool pending = fillPending_;
        const bool keepPending = pending && w <= width_ && h <= height_;
        for (auto& plane : planes_) {
            Plane grown = allocatePlane(cells);
            // Row 0 is the bottom in both sizes, so the overlap is the lower-left corner.
            for (int y = 0; y < keepH && !keepPending; ++y) {
                double* row = grown.get() + static_cast<std::size_t>(y) * w;
                if (pending)
                    std::fill(row, row + keepW, uniformLevel_);
                else
                    std::memcpy(row, plane.get() + static_cast<std::size_t>(y) * width_,
                                sizeof(double) * keepW);
            }
            plane = std::move(grown);
        }
        fillPending_ = keepPending;
        // New cells are 0: a store of one level stays so if that level is 0 or nothing was
        // added; a store that held nothing is now all 0.
        const bool added = w > keepW || h > keepH;
        if (width_ == 0 || height_ == 0) {
            uniform_ = true;
            uniformLevel_ = 0;
        } else if (added && !(uniform_ && uniformLevel_ == 0 && !std::signbit(uniformLevel_))) {
            uniform_ = false;
        }
        width_ = w;
        height_ = h;
    }
    markAll();
}

void PixelAccumulator::fill(double v) {
    fillPending_ = width_ > 0 && height_ > 0;
    uniform_ = true;
    uniformLevel_ = v;
    markAll();
}

void PixelAccumulator::writePendingFill(WorkerTeam* team) const {
    if (!fillPending_) return;
    fillPending_ = false;
    const std::size_t cells = static_cast<std::size_t>(width_) * height_;
    const double v = uniformLevel_;
    // Pieces of whole 2 MB pages (the huge pages of a large plane), so that no two threads
    // fault in one page; small stores are filled on the calling thread.
    constexpr std::size_t kPiece = (std::size_t{2} << 20) / sizeof(double) * 4;
    const std::size_t perPlane = (cells + kPiece - 1) / kPiece;
    if (!team || team->size() < 2 || perPlane < 2) {
        for (const auto& plane : planes_) std::fill(plane.get(), plane.get() + cells, v);
        return;
    }
    team->run(static_cast<int>(3 * perPlane), [&](int piece) {
        double* plane = planes_[static_cast<std::size_t>(piece) / perPlane].get();
        const std::size_t first = static_cast<std::size_t>(piece) % perPlane * kPiece;
        std::fill(plane + first, plane + std::min(cells, first + kPiece), v);
    });
}

bool PixelAccumulator::holdsOnly(double level) const {
    if (uniform_) return uniformLevel_ == level;
    const std::size_t cells = static_cast<std::size_t>(width_) * height_;
    for (const auto& plane : planes_)
        if (!std::all_of(plane.get(), plane.get() + cells, [level](double v) { return v == level; }))
            return false;
    return true;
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
    const PixelAccumulator& cells = store;
    const int w = width();
    const int h = height();
    if (low > high) return;
    bitmap.noteRows(h - 1 - high, h - 1 - low);
    if (cells.uniform()) {
        // One level everywhere: every pixel of these rows gets the same three bytes, which
        // a bitmap of that one byte already holds.
        const std::uint8_t level = levelByte(cells.uniformLevel());
        if (bitmapLevel_ == level) return;
        std::memset(bitmap.row(h - 1 - high), level, static_cast<std::size_t>(high - low + 1) * w * 3);
        bitmapLevel_ = low == 0 && high == h - 1 ? level : -1;
        return;
    }
    bitmapLevel_ = -1;
    const double* red = cells.plane(0);
    const double* green = cells.plane(1);
    const double* blue = cells.plane(2);
    const auto convertBand = [&](int first, int last) {
        for (int y = first; y <= last; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * w;
            convertPixels(red + at, green + at, blue + at, bitmap.row(h - 1 - y), w);
        }
    };
    // A whole picture's rows (the first showing of a run that began on a fresh fill) are
    // shared out in bands; each pixel is converted on its own, so the bytes are the same.
    const std::size_t pixels = static_cast<std::size_t>(high - low + 1) * static_cast<std::size_t>(w);
    if (team && team->size() > 1 && pixels >= (std::size_t{1} << 20)) {
        constexpr int kBandRows = 16;
        const int bands = (high - low) / kBandRows + 1;
        team->run(bands, [&](int band) {
            const int first = low + band * kBandRows;
            convertBand(first, std::min(high, first + kBandRows - 1));
        });
        return;
    }
    convertBand(low, high);
}

namespace {

// A large bitmap asks for huge pages before its first write: 27 MB in 4 KB pages is 6,600
// page faults, which cost more than writing the bytes. Only a hint. The old contents go,
// as the caller writes every byte.
void reserveLarge(std::vector<std::uint8_t>& pixels, std::size_t bytes) {
    if (bytes < (std::size_t{8} << 20) || pixels.capacity() >= bytes) return;
    std::vector<std::uint8_t>().swap(pixels);
    pixels.reserve(bytes);
#if defined(MADV_HUGEPAGE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(pixels.data());
    const std::uintptr_t begin = (at + page - 1) & ~(page - 1);
    const std::uintptr_t end = (at + bytes) & ~(page - 1);
    // The page-aligned addresses are worked out as integers; madvise takes them back as a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

void Canvas::makeBitmap() {
    bitmap.width = store.width();
    bitmap.height = store.height();
    const std::size_t bytes = static_cast<std::size_t>(bitmap.width) * bitmap.height * 3;
    if (bitmap.pixels.size() != bytes) {
        reserveLarge(bitmap.pixels, bytes);
        if (store.uniform()) {
            // Allocated and filled in one pass.
            const std::uint8_t level = levelByte(store.uniformLevel());
            bitmap.pixels.assign(bytes, level);
            bitmapLevel_ = level;
        } else {
            bitmap.pixels.resize(bytes);
            bitmapLevel_ = -1;
        }
    }
    bitmap.changes = BitmapChanges{};
    bitmap.changes.kept = true;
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
    const PixelAccumulator& cells = store;
    convertRows(store.wholeLow(), store.wholeHigh());
    const std::vector<std::uint32_t>& dirty = store.dirtyPixels();
    // The planes are read only when cells are listed: a store filled and not yet written stays so.
    const auto changedRows = [&] {
        const std::pair<int, int> rows{h - 1 - store.dirtyHigh(), h - 1 - store.dirtyLow()};
        store.clearDirty();
        return rows;
    };
    if (dirty.empty()) return changedRows();
    const double* red = cells.plane(0);
    const double* green = cells.plane(1);
    const double* blue = cells.plane(2);
    const auto convert = [&](std::uint32_t cell) {
        const int y = static_cast<int>(cell / static_cast<std::uint32_t>(w));
        const int x = static_cast<int>(cell % static_cast<std::uint32_t>(w));
        convertPixel(red + cell, green + cell, blue + cell, bitmap.row(h - 1 - y) + 3 * std::ptrdiff_t{x});
    };
    const auto note = [&](std::uint32_t cell) {
        bitmap.notePixel(h - 1 - static_cast<int>(cell / static_cast<std::uint32_t>(w)),
                         static_cast<int>(cell % static_cast<std::uint32_t>(w)));
    };
    bitmapLevel_ = -1;
    if (team && team->size() > 1 && dirty.size() >= 4096) {
        // Each thread converts the cells of its own bands of eight rows (a cell listed twice
        // is converted twice by the same thread); one more notes them all, in order.
        const auto parts = static_cast<std::uint32_t>(team->size());
        const auto band = static_cast<std::uint32_t>(w) * 8;
        team->run(team->size() + 1, [&](int piece) {
            if (static_cast<std::uint32_t>(piece) == parts) {
                for (const std::uint32_t cell : dirty) note(cell);
                return;
            }
            for (const std::uint32_t cell : dirty)
                if (cell / band % parts == static_cast<std::uint32_t>(piece)) convert(cell);
        });
    } else {
        for (const std::uint32_t cell : dirty) {
            convert(cell);
            note(cell);
        }
    }
    return changedRows();
}

int Canvas::getPixelFromReal(std::string_view axis, double v) {
    bool failed = false;
    const int pixel = pixelFromReal(axis == "x", v, failed);
    if (failed) reportMappingError();
    return pixel;
}

void Canvas::reportMappingError() {
    if (onMappingError) onMappingError(RangeError("Invalid floating point operation"));
}

PixelMapping::PixelMapping(int width, int height, double scale)
    : empty_(width <= 0 || height <= 0), w_(width), h_(height), s_(scale) {
    if (empty_) return;
    xShift_ = (w_ / h_) * s_;
    hOverW_ = h_ / w_;
    twoS_ = s_ * 2;
}

int Canvas::pixelFromReal(bool xAxis, double v, bool& failed) const {
    const PixelMapping mapping = pixelMapping();
    return xAxis ? mapping.column(v, failed) : mapping.row(v, failed);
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
    std::uint8_t* p = bitmap.row(by) + 3 * std::ptrdiff_t{bx};
    bitmapLevel_ = -1;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    bitmap.notePixel(by, bx);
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

ViewPoint planeToView(double x, double y, int width, int height, double scale) {
    if (width <= 0 || height <= 0) return {};
    const long double w = width;
    const long double h = height;
    const long double s = scale;
    // The quotients of pixelFromReal: one plane unit is H / (2S) pixels on both axes.
    const long double column = ((w / h) * s + x) * (h / w) * w / (s * 2);
    const long double storeRow = (y + s) * h / (s * 2);
    // Store row 0 is the bitmap's bottom row; the bitmap's rows count from the top.
    const long double bitmapRow = h - storeRow;
    const long double viewPerPixel = 600.0L / std::max(w, h);
    return {static_cast<double>(column * viewPerPixel), static_cast<double>(bitmapRow * viewPerPixel)};
}

bool viewMappingsAgree(int width, int height, double startScale, double currentScale) {
    return width == height && startScale == currentScale;
}

}  // namespace quill
