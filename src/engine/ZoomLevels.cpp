#include "engine/ZoomLevels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quill {
namespace {

constexpr int kMostIn = 32;
// The largest k whose rows are summed in 16 bits and divided by a multiply (see Divider).
constexpr int kMostSummed = 32;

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

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

// A level of more than half a huge page is mapped on its own, aligned to huge pages and
// asking for them: here a fresh 4 KB page costs about 30 us on its first write, so the 6 MB
// of a 1:2 level on screen cost 50 ms in small pages and under 5 ms in huge ones. Only a
// hint. The cells are left unset: rows are written as they come on screen.
void LevelCellsFree::operator()(std::uint32_t* cells) const {
    if (mapped > 0)
        munmap(base, mapped);
    else
        delete[] cells;
}

AveragedLevel::Cells AveragedLevel::makeCells(std::size_t count) {
    const std::size_t bytes = count * sizeof(std::uint32_t);
#if defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage / 2) {
        const std::size_t mapped = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
        void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base != MAP_FAILED) {
            const auto at = (reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1);
            // The aligned address is worked out as an integer and taken back as a pointer.
            // NOLINTNEXTLINE(performance-no-int-to-ptr)
            auto* cells = reinterpret_cast<std::uint32_t*>(at);
            madvise(cells, mapped - kHugePage, MADV_HUGEPAGE);
            return Cells(cells, LevelCellsFree{base, mapped});
        }
    }
#endif
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): unset on purpose, see above.
    return Cells(new std::uint32_t[count], LevelCellsFree{});
}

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
    if (allMarked_) return;
    if (height_ == 0 || (low <= 0 && high >= sourceH_ - 1)) {
        allMarked_ = true;
        return;
    }
    const int first = std::max(0, low) / k_;
    const int last = std::min(sourceH_ - 1, high) / k_;
    if (first > last) return;
    std::fill(rowMarked_.begin() + first, rowMarked_.begin() + last + 1, std::uint8_t{1});
    if (markedLow_ > markedHigh_) {
        markedLow_ = first;
        markedHigh_ = last;
    } else {
        markedLow_ = std::min(markedLow_, first);
        markedHigh_ = std::max(markedHigh_, last);
    }
}

void AveragedLevel::resizeFor(int w, int h) {
    sourceW_ = w;
    sourceH_ = h;
    width_ = static_cast<int>(ceilDiv(w, k_));
    height_ = static_cast<int>(ceilDiv(h, k_));
    pixels_ = makeCells(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    sums_.assign(static_cast<std::size_t>(w) * 3, 0);
    rowMarked_.assign(static_cast<std::size_t>(height_), 0);
    markedLow_ = 0;
    markedHigh_ = -1;
    allMarked_ = true;
    cellMarked_.clear();
    markedCells_.clear();
}

void AveragedLevel::noteChanges(const BitmapChanges& changes, int bitmapWidth, int bitmapHeight) {
    if (bitmapWidth != sourceW_ || bitmapHeight != sourceH_) {
        // The next update makes the whole level anew anyway.
        markAll();
        return;
    }
    markRows(changes.rowLow, std::min(changes.rowHigh, sourceH_ - 1));
    if (allMarked_) return;
    const auto w = static_cast<std::uint32_t>(sourceW_);
    const auto k = static_cast<std::uint32_t>(k_);
    for (const std::uint32_t cell : changes.cells) {
        const std::uint32_t row = cell / w;
        const std::uint32_t col = cell % w;
        if (row >= static_cast<std::uint32_t>(sourceH_) || rowMarked_[row / k]) continue;
        // Made at the first single change: most levels only ever see whole rows.
        if (cellMarked_.empty()) cellMarked_.assign(static_cast<std::size_t>(width_) * height_, 0);
        const std::size_t at = static_cast<std::size_t>(row / k) * width_ + col / k;
        if (cellMarked_[at]) continue;
        cellMarked_[at] = 1;
        markedCells_.push_back(static_cast<std::uint32_t>(at));
    }
}

bool AveragedLevel::update(const Bitmap& bitmap, int rowLow, int rowHigh) {
    const bool sizeOk = bitmap.width > 0 && bitmap.height > 0 &&
                        bitmap.pixels.size() >= static_cast<std::size_t>(bitmap.width) * bitmap.height * 3;
    if (!sizeOk) {
        sourceW_ = sourceH_ = -1;
        width_ = height_ = 0;
        pixels_.reset();
        allMarked_ = true;
        return false;
    }
    if (bitmap.width != sourceW_ || bitmap.height != sourceH_) resizeFor(bitmap.width, bitmap.height);
    if (allMarked_) {
        std::fill(rowMarked_.begin(), rowMarked_.end(), std::uint8_t{1});
        markedLow_ = 0;
        markedHigh_ = height_ - 1;
        allMarked_ = false;
        for (const std::uint32_t at : markedCells_) cellMarked_[at] = 0;
        markedCells_.clear();
    }
    const int low = std::max(0, rowLow);
    const int high = std::min(height_ - 1, rowHigh);
    if (low > high) return false;
    bool changed = false;
    // Single cells first, while their rows' marks still tell which of them a whole row covers.
    std::size_t keep = 0;
    for (const std::uint32_t at : markedCells_) {
        const int y = static_cast<int>(at / static_cast<std::uint32_t>(width_));
        if (y < low || y > high) {
            markedCells_[keep++] = at;
            continue;
        }
        cellMarked_[at] = 0;
        if (rowMarked_[static_cast<std::size_t>(y)]) continue;
        averageCell(bitmap, static_cast<int>(at % static_cast<std::uint32_t>(width_)), y);
        changed = true;
    }
    markedCells_.resize(keep);
    for (int y = std::max(low, markedLow_); y <= std::min(high, markedHigh_); ++y) {
        if (!rowMarked_[static_cast<std::size_t>(y)]) continue;
        averageRow(bitmap, y);
        rowMarked_[static_cast<std::size_t>(y)] = 0;
        changed = true;
    }
    while (markedLow_ <= markedHigh_ && !rowMarked_[static_cast<std::size_t>(markedLow_)]) ++markedLow_;
    while (markedHigh_ >= markedLow_ && !rowMarked_[static_cast<std::size_t>(markedHigh_)]) --markedHigh_;
    return changed;
}

namespace {

std::uint32_t mean(unsigned r, unsigned g, unsigned b, unsigned n) {
    return 0xff000000u | ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n);
}

// Rounded division by one n for a whole row of cells, as a multiply and a shift: exact for
// every n up to 2^11 and every sum below 2^19 (k up to 32: at most 255 * 1024 + 512).
class Divider {
public:
    explicit Divider(unsigned n) : half_(n / 2), times_(((std::uint64_t{1} << 30) + n - 1) / n) {}
    std::uint32_t operator()(unsigned sum) const {
        return static_cast<std::uint32_t>(((sum + half_) * times_) >> 30);
    }
    std::uint32_t mean(unsigned r, unsigned g, unsigned b) const {
        return 0xff000000u | (*this)(r) << 16 | (*this)(g) << 8 | (*this)(b);
    }

private:
    std::uint64_t half_;
    std::uint64_t times_;
};

// The cells of one level row whose k columns are all inside the picture, from the k rows'
// sums per byte. K is k when built for the small ratios, where a loop over k costs more than
// the sums; 0 takes k as given.
template <int K>
void averageWholeCells(const std::uint16_t* sums, int givenK, int cells, Divider divide, std::uint32_t* out) {
    const int k = K > 0 ? K : givenK;
    for (int x = 0; x < cells; ++x, sums += static_cast<std::ptrdiff_t>(3) * k) {
        unsigned b = 0, g = 0, r = 0;
        for (const std::uint16_t* p = sums; p < sums + static_cast<std::ptrdiff_t>(3) * k; p += 3) {
            b += p[0];
            g += p[1];
            r += p[2];
        }
        out[x] = divide.mean(r, g, b);
    }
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

// Adds the k bitmap rows under one level row byte by byte (a linear walk the compiler makes
// wide), then sums each cell's k columns and writes the means.
void AveragedLevel::averageRow(const Bitmap& bitmap, int levelRow) {
    std::uint32_t* out = pixels_.get() + static_cast<std::size_t>(levelRow) * width_;
    const int y0 = levelRow * k_, y1 = std::min(sourceH_, y0 + k_);
    if (k_ == 1) {
        const std::uint8_t* p = bitmap.row(levelRow);
        for (int x = 0; x < width_; ++x, p += 3)
            out[x] = 0xff000000u | static_cast<std::uint32_t>(p[2]) << 16 |
                     static_cast<std::uint32_t>(p[1]) << 8 | p[0];
        return;
    }
    if (k_ > kMostSummed) {
        // Beyond the zoom steps (a fit in a tiny window, a hand-made setting): cell by cell.
        for (int x = 0; x < width_; ++x) averageCell(bitmap, x, levelRow);
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(sourceW_) * 3;
    // At most kMostSummed rows of 255: the sums fit 16 bits.
    std::uint16_t* __restrict sums = sums_.data();
    {
        const std::uint8_t* __restrict p = bitmap.row(y0);
        for (std::size_t i = 0; i < bytes; ++i) sums[i] = p[i];
    }
    for (int sy = y0 + 1; sy < y1; ++sy) {
        const std::uint8_t* __restrict p = bitmap.row(sy);
        for (std::size_t i = 0; i < bytes; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + p[i]);
    }
    const auto rows = static_cast<unsigned>(y1 - y0);
    const int whole = sourceW_ / k_;
    const Divider divide(rows * static_cast<unsigned>(k_));
    switch (k_) {
        case 2:
            averageWholeCells<2>(sums, k_, whole, divide, out);
            break;
        case 3:
            averageWholeCells<3>(sums, k_, whole, divide, out);
            break;
        case 4:
            averageWholeCells<4>(sums, k_, whole, divide, out);
            break;
        default:
            averageWholeCells<0>(sums, k_, whole, divide, out);
            break;
    }
    if (whole < width_) {
        // The last cell, cut by the right edge.
        const int cols = sourceW_ - whole * k_;
        unsigned b = 0, g = 0, r = 0;
        const std::uint16_t* end = sums + static_cast<std::ptrdiff_t>(3) * sourceW_;
        for (const std::uint16_t* p = sums + static_cast<std::ptrdiff_t>(3) * whole * k_; p < end; p += 3) {
            b += p[0];
            g += p[1];
            r += p[2];
        }
        out[whole] = mean(r, g, b, rows * static_cast<unsigned>(cols));
    }
}

}  // namespace quill
