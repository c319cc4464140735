#include "engine/ZoomLevels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quill {
namespace {

constexpr int kMostIn = 32;

long long ceilDiv(long long a, long long b) {
    return (a + b - 1) / b;
}

// The small view's coverage of cell i, as its scaled picture works it out: pixels
// [i * side / view, (i + 1) * side / view), at least one, inside the picture.
long long coverStart(long long i, int side, int view) {
    return i * side / view;
}
long long coverEnd(long long i, int len, int side, int view) {
    const long long s = coverStart(i, side, view);
    return std::max(std::min<long long>(len, (i + 1) * side / view), s + 1);
}

// A large level asks for huge pages before its first write, as the canvas's bitmap does: the
// page faults of 9 MB in 4 KB pages cost more than working out its cells. Only a hint.
template <typename T>
void reserveLarge(std::vector<T>& cells, std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < (std::size_t{4} << 20) || cells.capacity() >= count) return;
    std::vector<T>().swap(cells);
    cells.reserve(count);
#if defined(MADV_HUGEPAGE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(cells.data());
    const std::uintptr_t begin = (at + page - 1) & ~(page - 1);
    const std::uintptr_t end = (at + bytes) & ~(page - 1);
    // The page-aligned addresses are worked out as integers; madvise takes them back as a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

Zoom Zoom::fromCode(int code) {
    if (code <= -2) return {1, std::min(-code, 1 << 20)};
    if (code >= 2) return {std::min(code, kMostIn), 1};
    return {1, 1};
}

const std::vector<Zoom>& zoomSteps() {
    static const std::vector<Zoom> steps = [] {
        std::vector<Zoom> s;
        for (const int k : {32, 24, 20, 16, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2}) s.push_back({1, k});
        for (const int n : {1, 2, 3, 4, 6, 8, 12, 16, 24, kMostIn}) s.push_back({n, 1});
        return s;
    }();
    return steps;
}

// Compared as n / k with whole numbers, so no rounding decides a step.
static bool below(Zoom a, Zoom b) {
    return static_cast<long long>(a.in) * b.out < static_cast<long long>(b.in) * a.out;
}

Zoom zoomIn(Zoom z) {
    for (const Zoom s : zoomSteps())
        if (below(z, s)) return s;
    return z;
}

Zoom zoomOut(Zoom z) {
    const std::vector<Zoom>& steps = zoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (below(*it, z)) return *it;
    return z;
}

Zoom fitZoom(int w, int h, int viewW, int viewH) {
    if (w <= 0 || h <= 0 || viewW <= 0 || viewH <= 0) return {1, 1};
    const int n = std::min(viewW / w, viewH / h);
    if (n >= 1) return {std::min(n, kMostIn), 1};
    // The first k at which both sides fit; ceil(len / k) only falls as k grows.
    int k = static_cast<int>(std::max(ceilDiv(w, viewW), ceilDiv(h, viewH)));
    while (ceilDiv(w, k) > viewW || ceilDiv(h, k) > viewH) ++k;
    return {1, k};
}

long long zoomedLength(int len, Zoom z) {
    if (len <= 0) return 0;
    return z.out > 1 ? ceilDiv(len, z.out) : static_cast<long long>(len) * z.in;
}

int smallViewCell(double p, int len, int side, int view) {
    if (len <= 0 || side <= 0 || view <= 0 || !std::isfinite(p)) return -1;
    const double linear = std::floor(p * view / side);
    const double bound = 1e9;
    if (p < 0 || p >= len) return static_cast<int>(std::clamp(linear, -bound, bound));
    const auto b = static_cast<long long>(std::floor(p));
    const long long last = ceilDiv(static_cast<long long>(len) * view, side) - 1;
    long long i = std::clamp(static_cast<long long>(linear), 0LL, last);
    // The nearest cell whose coverage takes in pixel b.
    while (i > 0 && coverStart(i, side, view) > b) --i;
    while (i < last && coverEnd(i, len, side, view) <= b) ++i;
    return static_cast<int>(i);
}

// ---- the averaged level ----

void AveragedLevel::markRows(int low, int high) {
    if (low > high) return;
    dirtyLow_ = std::min(dirtyLow_, low);
    dirtyHigh_ = std::max(dirtyHigh_, high);
}

void AveragedLevel::resizeFor(int w, int h) {
    sourceW_ = w;
    sourceH_ = h;
    width_ = static_cast<int>(ceilDiv(w, k_));
    height_ = static_cast<int>(ceilDiv(h, k_));
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    reserveLarge(pixels_, cells);
    reserveLarge(cellMarked_, cells);
    pixels_.assign(cells, 0xff000000u);
    sums_.assign(static_cast<std::size_t>(width_) * 3, 0);
    cellMarked_.assign(pixels_.size(), 0);
    markedCells_.clear();
    dirtyLow_ = 0;
    dirtyHigh_ = kAllRows;
}

void AveragedLevel::noteChanges(const BitmapChanges& changes, int bitmapWidth, int bitmapHeight) {
    if (bitmapWidth != sourceW_ || bitmapHeight != sourceH_) {
        // The next update rebuilds the whole level anyway.
        markAll();
        return;
    }
    markRows(changes.rowLow, std::min(changes.rowHigh, sourceH_ - 1));
    const auto w = static_cast<std::uint32_t>(sourceW_);
    for (const std::uint32_t cell : changes.cells) {
        const std::uint32_t row = cell / w;
        const std::uint32_t col = cell % w;
        if (row >= static_cast<std::uint32_t>(sourceH_)) continue;
        const std::size_t at = static_cast<std::size_t>(row / static_cast<std::uint32_t>(k_)) * width_ +
                               col / static_cast<std::uint32_t>(k_);
        if (cellMarked_[at]) continue;
        cellMarked_[at] = 1;
        markedCells_.push_back(static_cast<std::uint32_t>(at));
    }
}

bool AveragedLevel::update(const Bitmap& bitmap) {
    const bool sizeOk = bitmap.width > 0 && bitmap.height > 0 &&
                        bitmap.pixels.size() >= static_cast<std::size_t>(bitmap.width) * bitmap.height * 3;
    if (!sizeOk) {
        sourceW_ = sourceH_ = -1;
        width_ = height_ = 0;
        pixels_.clear();
        return false;
    }
    if (bitmap.width != sourceW_ || bitmap.height != sourceH_) resizeFor(bitmap.width, bitmap.height);
    if (dirtyLow_ > dirtyHigh_ && markedCells_.empty()) return false;
    const int low = std::max(0, dirtyLow_) / k_;
    const int high = std::min(sourceH_ - 1, dirtyHigh_) / k_;
    for (int y = low; y <= high && dirtyLow_ <= dirtyHigh_; ++y) averageRow(bitmap, y);
    for (const std::uint32_t at : markedCells_) {
        cellMarked_[at] = 0;
        const int y = static_cast<int>(at / static_cast<std::uint32_t>(width_));
        const int x = static_cast<int>(at % static_cast<std::uint32_t>(width_));
        if (dirtyLow_ <= dirtyHigh_ && y >= low && y <= high) continue;
        averageCell(bitmap, x, y);
    }
    markedCells_.clear();
    dirtyLow_ = kAllRows;
    dirtyHigh_ = -1;
    return true;
}

namespace {

std::uint32_t mean(unsigned r, unsigned g, unsigned b, unsigned n) {
    return 0xff000000u | ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n);
}

}  // namespace

void AveragedLevel::averageCell(const Bitmap& bitmap, int levelCol, int levelRow) {
    const int x0 = levelCol * k_, x1 = std::min(sourceW_, x0 + k_);
    const int y0 = levelRow * k_, y1 = std::min(sourceH_, y0 + k_);
    unsigned b = 0, g = 0, r = 0;
    for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = bitmap.row(sy) + static_cast<std::size_t>(x0) * 3;
        for (int sx = x0; sx < x1; ++sx, p += 3) {
            b += p[0];
            g += p[1];
            r += p[2];
        }
    }
    const auto n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
    pixels_[static_cast<std::size_t>(levelRow) * width_ + levelCol] = mean(r, g, b, n);
}

namespace {

// The cells of one level row whose k columns are all inside the picture, k known when built
// (the small ratios, where a loop over k would cost more than the sums).
template <int K>
int averageWholeCells(const Bitmap& bitmap, int y0, int rows, int cells, std::uint32_t* out) {
    const std::uint8_t* row[K];
    for (int r = 0; r < rows; ++r) row[r] = bitmap.row(y0 + r);
    const auto n = static_cast<unsigned>(rows * K);
    for (int x = 0; x < cells; ++x) {
        unsigned b = 0, g = 0, r = 0;
        for (int i = 0; i < rows; ++i) {
            const std::uint8_t* p = row[i] + static_cast<std::size_t>(x) * 3 * K;
            for (std::ptrdiff_t c = 0; c < K; ++c) {
                b += p[3 * c];
                g += p[3 * c + 1];
                r += p[3 * c + 2];
            }
        }
        out[x] = mean(r, g, b, n);
    }
    return cells;
}

}  // namespace

// Sums the k bitmap rows under one level row in a linear walk, then writes the means.
void AveragedLevel::averageRow(const Bitmap& bitmap, int levelRow) {
    std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(levelRow) * width_;
    const int y0 = levelRow * k_, y1 = std::min(sourceH_, y0 + k_);
    if (k_ == 1) {
        const std::uint8_t* p = bitmap.row(levelRow);
        for (int x = 0; x < width_; ++x, p += 3)
            out[x] = 0xff000000u | static_cast<std::uint32_t>(p[2]) << 16 |
                     static_cast<std::uint32_t>(p[1]) << 8 | p[0];
        return;
    }
    if (k_ <= 4) {
        const int whole = sourceW_ / k_;
        const int rows = y1 - y0;
        const int done = k_ == 2   ? averageWholeCells<2>(bitmap, y0, rows, whole, out)
                         : k_ == 3 ? averageWholeCells<3>(bitmap, y0, rows, whole, out)
                                   : averageWholeCells<4>(bitmap, y0, rows, whole, out);
        for (int x = done; x < width_; ++x) averageCell(bitmap, x, levelRow);
        return;
    }
    std::fill(sums_.begin(), sums_.end(), 0u);
    for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = bitmap.row(sy);
        int sx = 0;
        for (int x = 0; x < width_; ++x) {
            const int end = std::min(sourceW_, sx + k_);
            unsigned b = 0, g = 0, r = 0;
            for (; sx < end; ++sx, p += 3) {
                b += p[0];
                g += p[1];
                r += p[2];
            }
            unsigned* s = sums_.data() + static_cast<std::size_t>(x) * 3;
            s[0] += b;
            s[1] += g;
            s[2] += r;
        }
    }
    const auto rows = static_cast<unsigned>(y1 - y0);
    for (int x = 0; x < width_; ++x) {
        const auto cols = static_cast<unsigned>(std::min(sourceW_, (x + 1) * k_) - x * k_);
        const unsigned* s = sums_.data() + static_cast<std::size_t>(x) * 3;
        out[x] = mean(s[2], s[1], s[0], rows * cols);
    }
}

}  // namespace quill
