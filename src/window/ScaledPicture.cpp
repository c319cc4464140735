/*
 * Keeps a scaled RGB32 copy of the bitmap and recomputes only the parts that changed. resizeFor
 * builds, on each axis, the bitmap span that each view cell covers and the inverse, the view cells
 * that each bitmap cell falls in. markRows, noteChanges and markPixel record a dirty span of
 * bitmap rows and single view cells; update rescales each view row overlapping that span with
 * scaleRow, then each marked cell those rows missed with scaleCell, and clears the marks. A new
 * bitmap size or device side rebuilds everything at the next update, and a bitmap whose pixel
 * buffer is short leaves a null image.
 */
#include "window/ScaledPicture.h"

#include <algorithm>

#include "engine/Canvas.h"

namespace quill {
namespace {

// The view shows the picture at one scale on both axes, side / view bitmap pixels per view
// pixel (side being the longer of the two), from the top-left corner: view cell i covers
// bitmap cells [i * side / view, (i + 1) * side / view), the same mapping the canvas uses
// to find the bitmap pixel under the pointer.
long long fittedLength(long long len, long long side, long long view) {
    // The rounded-up length; e.g. len 1000, side 3000, view 512 gives 512000 / 3000 = 170.67,
    // rounded up to 171.
    return (len * view + side - 1) / side;
}

void coverage(int len, int side, int view, std::vector<int>& start, std::vector<int>& end) {
    const auto n = static_cast<std::size_t>(fittedLength(len, side, view));
    start.assign(n, 0);
    end.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // E.g. side 3000, view 512: cell 0 covers [0, 5) and cell 1 covers [5, 11). With side 3
        // and view 8, cells 0 to 2 all cover pixel 0, which gives the nearest-pixel look.
        const long long s = static_cast<long long>(i) * side / view;
        // The last cell on the shorter axis can reach past the bitmap because the length was
        // rounded up; e.g. len 1000, i 170 gives end 1001, cut to 1000.
        const long long e = std::min<long long>(len, static_cast<long long>(i + 1) * side / view);
        start[i] = static_cast<int>(s);
        // Every cell covers at least one pixel, so the divisions in scaleRow and scaleCell never
        // divide by zero; s is below len, so s + 1 stays in range.
        end[i] = static_cast<int>(std::max(e, s + 1));
    }
}

// For each bitmap cell, the first and last view cell that covers it.
void viewCells(int len, const std::vector<int>& start, const std::vector<int>& end, std::vector<int>& first,
               std::vector<int>& last) {
    first.assign(static_cast<std::size_t>(len), -1);
    // A bitmap cell that no view cell covers keeps first above last, so markPixel's loops do
    // nothing for it.
    last.assign(static_cast<std::size_t>(len), -2);
    for (std::size_t i = 0; i < start.size(); ++i) {
        for (int c = start[i]; c < end[i] && c < len; ++c) {
            const auto at = static_cast<std::size_t>(c);
            if (first[at] < 0) first[at] = static_cast<int>(i);
            last[at] = static_cast<int>(i);
        }
    }
}

}  // namespace

QSize ScaledPicture::fitted(int w, int h, int viewSize) {
    // A degenerate bitmap or view gives an empty size.
    if (w <= 0 || h <= 0 || viewSize <= 0) return {0, 0};
    const int side = std::max(w, h);
    return {static_cast<int>(fittedLength(w, side, viewSize)),
            static_cast<int>(fittedLength(h, side, viewSize))};
}

void ScaledPicture::setDeviceSide(int viewSize, double ratio) {
    // Unchanged values keep the cache; otherwise the cleared source size makes the next update
    // call resizeFor.
    if (viewSize == viewSize_ && ratio == ratio_) return;
    viewSize_ = viewSize;
    ratio_ = ratio;
    sourceW_ = sourceH_ = -1;
}

void ScaledPicture::noteChanges(const BitmapChanges& changes, int bitmapWidth, int bitmapHeight) {
    // A note for another size cannot be mapped cell by cell, so the whole picture is marked.
    if (bitmapWidth != sourceW_ || bitmapHeight != sourceH_) {
        markAll();
        return;
    }
    // Rows past the bitmap are cut off.
    markRows(changes.rowLow, std::min(changes.rowHigh, sourceH_ - 1));
    const auto w = static_cast<std::uint32_t>(sourceW_);
    // Cells are row-major indices; e.g. width 100, cell 250 is row 2, column 50.
    for (const std::uint32_t cell : changes.cells) markPixel(cell / w, cell % w);
}

void ScaledPicture::markRows(int first, int last) {
    if (first > last) return;
    dirtyLow_ = std::min(dirtyLow_, first);
    dirtyHigh_ = std::max(dirtyHigh_, last);
}

void ScaledPicture::resizeFor(const Bitmap& bitmap) {
    sourceW_ = bitmap.width;
    sourceH_ = bitmap.height;
    const QSize size = fitted(sourceW_, sourceH_, viewSize_);
    image_ = QImage(size, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    const int side = std::max(sourceW_, sourceH_);
    coverage(sourceW_, side, viewSize_, colStart_, colEnd_);
    coverage(sourceH_, side, viewSize_, rowStart_, rowEnd_);
    viewCells(sourceW_, colStart_, colEnd_, firstViewCol_, lastViewCol_);
    viewCells(sourceH_, rowStart_, rowEnd_, firstViewRow_, lastViewRow_);
    // Three running sums, blue, green and red, per view column.
    sums_.assign(static_cast<std::size_t>(size.width()) * 3, 0);
    cellMarked_.assign(static_cast<std::size_t>(size.width()) * size.height(), 0);
    markedCells_.clear();
    // A fresh image holds no pixels yet, so every row is dirty.
    dirtyLow_ = 0;
    dirtyHigh_ = kAllRows;
}

void ScaledPicture::markPixel(std::uint32_t row, std::uint32_t col) {
    // Pixels outside the current bitmap size are ignored.
    if (row >= firstViewRow_.size() || col >= firstViewCol_.size()) return;
    const int w = image_.width();
    for (int vy = firstViewRow_[row]; vy <= lastViewRow_[row]; ++vy) {
        for (int vx = firstViewCol_[col]; vx <= lastViewCol_[col]; ++vx) {
            const std::size_t at =
                static_cast<std::size_t>(vy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(vx);
            // cellMarked_ keeps each view cell in markedCells_ at most once.
            if (cellMarked_[at]) continue;
            cellMarked_[at] = 1;
            markedCells_.push_back(static_cast<std::uint32_t>(at));
        }
    }
}

const QImage& ScaledPicture::update(const Bitmap& bitmap, bool byRows) {
    // Three bytes per pixel; a buffer shorter than that gives a null image and forces a rebuild
    // later.
    const bool sizeOk = bitmap.width > 0 && bitmap.height > 0 &&
                        bitmap.pixels.size() >= static_cast<std::size_t>(bitmap.width) * bitmap.height * 3;
    if (!sizeOk) {
        image_ = QImage();
        sourceW_ = sourceH_ = -1;
        return image_;
    }
    if (bitmap.width != sourceW_ || bitmap.height != sourceH_) resizeFor(bitmap);
    // With byRows the note is left in the bitmap and only the dirty rows are rescaled.
    if (bitmap.changes.kept && !byRows) noteChanges(bitmap.takeChanges(), bitmap.width, bitmap.height);
    // Nothing marked: the cached image is returned as it is.
    if (!hasChanges() && markedCells_.empty()) return image_;
    const int low = std::max(0, dirtyLow_);
    const int high = std::min(sourceH_ - 1, dirtyHigh_);
    const int viewW = image_.width();
    std::vector<std::uint8_t> rowDone(static_cast<std::size_t>(image_.height()), 0);
    // When only cells are marked, low is above high and the row pass is skipped.
    for (int y = 0; y < image_.height() && low <= high; ++y) {
        const auto i = static_cast<std::size_t>(y);
        // The view row's span [rowStart, rowEnd) overlaps the dirty rows low..high.
        if (rowEnd_[i] > low && rowStart_[i] <= high) {
            scaleRow(bitmap, y);
            rowDone[i] = 1;
        }
    }
    for (const std::uint32_t at : markedCells_) {
        cellMarked_[at] = 0;
        const int y = static_cast<int>(at / static_cast<std::uint32_t>(viewW));
        const int x = static_cast<int>(at % static_cast<std::uint32_t>(viewW));
        // Cells already recomputed by the row pass are skipped, but every mark is cleared so the
        // next round starts empty.
        if (!rowDone[static_cast<std::size_t>(y)]) scaleCell(bitmap, x, y);
    }
    markedCells_.clear();
    // An empty span, so hasChanges is false until something is marked.
    dirtyLow_ = kAllRows;
    dirtyHigh_ = -1;
    return image_;
}

// The mean of the bitmap pixels under one view cell, as scaleRow works it out.
void ScaledPicture::scaleCell(const Bitmap& bitmap, int viewCol, int viewRow) {
    const auto vx = static_cast<std::size_t>(viewCol);
    const auto vy = static_cast<std::size_t>(viewRow);
    unsigned b = 0, g = 0, r = 0;
    // Pixels are stored blue, green, red; e.g. 30 covered pixels with a blue sum of 3825 give
    // (3825 + 15) / 30 = 128.
    for (int sy = rowStart_[vy]; sy < rowEnd_[vy]; ++sy) {
        const std::uint8_t* src = bitmap.row(sy);
        for (int sx = colStart_[vx]; sx < colEnd_[vx]; ++sx) {
            const std::uint8_t* p = src + static_cast<std::size_t>(sx) * 3;
            b += p[0];
            g += p[1];
            r += p[2];
        }
    }
    const unsigned n = static_cast<unsigned>(rowEnd_[vy] - rowStart_[vy]) *
                       static_cast<unsigned>(colEnd_[vx] - colStart_[vx]);
    auto* out = reinterpret_cast<QRgb*>(image_.scanLine(viewRow));
    // Adding n / 2 before dividing rounds each mean to the nearest value.
    out[viewCol] = qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                        static_cast<int>((b + n / 2) / n));
}

// Sums the covered bitmap pixels row by row (a linear walk through the bitmap), then
// writes the rounded means.
void ScaledPicture::scaleRow(const Bitmap& bitmap, int viewRow) {
    const int w = image_.width();
    // The sums are shared by all rows, so they are cleared before each view row.
    std::fill(sums_.begin(), sums_.end(), 0u);
    const auto vy = static_cast<std::size_t>(viewRow);
    for (int sy = rowStart_[vy]; sy < rowEnd_[vy]; ++sy) {
        const std::uint8_t* src = bitmap.row(sy);
        // Each bitmap row is walked once from left to right, adding each view column's slice into
        // that column's sums.
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<std::size_t>(x);
            unsigned b = 0, g = 0, r = 0;
            for (int sx = colStart_[i]; sx < colEnd_[i]; ++sx) {
                const std::uint8_t* p = src + static_cast<std::size_t>(sx) * 3;
                b += p[0];
                g += p[1];
                r += p[2];
            }
            sums_[i * 3] += b;
            sums_[i * 3 + 1] += g;
            sums_[i * 3 + 2] += r;
        }
    }
    const unsigned rows = static_cast<unsigned>(rowEnd_[vy] - rowStart_[vy]);
    auto* out = reinterpret_cast<QRgb*>(image_.scanLine(viewRow));
    for (int x = 0; x < w; ++x) {
        const auto i = static_cast<std::size_t>(x);
        // Cell area: rows covered times columns covered, at least one by construction.
        const unsigned n = rows * static_cast<unsigned>(colEnd_[i] - colStart_[i]);
        const unsigned b = (sums_[i * 3] + n / 2) / n;
        const unsigned g = (sums_[i * 3 + 1] + n / 2) / n;
        const unsigned r = (sums_[i * 3 + 2] + n / 2) / n;
        out[x] = qRgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }
}

}  // namespace quill
