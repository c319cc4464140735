#pragma once
// The picture window's zoom, without a toolkit: whole ratios only (n device pixels per
// picture pixel, or one device pixel per k x k picture pixels), the averaged levels that
// show a picture below one to one, and the way back from a point of that window to the
// small view's pixel that shows the same picture point.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Canvas.h"

namespace quill {

// n:1 (in = n, out = 1) or 1:k (in = 1, out = k); never both above 1.
struct Zoom {
    int in = 1;
    int out = 1;
    bool operator==(const Zoom&) const = default;
    double scale() const { return static_cast<double>(in) / out; }
    // One number for the settings file: n for n:1, -k for 1:k (1:1 is 1).
    int code() const { return out > 1 ? -out : in; }
    static Zoom fromCode(int code);
};

// Every step the window offers, smallest first, 1:1 among them.
const std::vector<Zoom>& zoomSteps();
// The next step up or down from z (z itself at either end); a zoom between steps goes to
// the nearest step in that direction.
Zoom zoomIn(Zoom z);
Zoom zoomOut(Zoom z);
// The largest whole ratio at which a w x h picture fits inside viewW x viewH device pixels
// (at least the smallest step).
Zoom fitZoom(int w, int h, int viewW, int viewH);
// A side of len picture pixels at zoom z, in device pixels: n * len, or ceil(len / k).
long long zoomedLength(int len, Zoom z);

// The small view's cell (of `view` per side, the longer picture side `side` spanning them)
// that shows the picture at coordinate p (picture pixels, fractional) along an axis of len
// pixels: the cell whose average takes in pixel floor(p), the one nearest p where several
// show that pixel (a picture smaller than the view). Outside the picture the view's scale
// goes on beyond its edge.
int smallViewCell(double p, int len, int side, int view);

// How a level's cells go back: a mapping of their own, or new[].
struct LevelCellsFree {
    void* base = nullptr;
    std::size_t mapped = 0;  // 0: from new[]
    void operator()(std::uint32_t* cells) const;
};

// One level of the picture below (or at) one to one: each cell is the mean of the k x k
// bitmap pixels it covers (fewer at the right and bottom edges), rounded as the small view
// rounds, as 0xffRRGGBB. Kept up to date from the bitmap's changed rows and pixels: only
// the cells over them are worked out again, and only in the rows asked for (those on
// screen); the others wait, marked, until they are asked for.
class AveragedLevel {
public:
    explicit AveragedLevel(int k) : k_(k < 1 ? 1 : k) {}

    int k() const { return k_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows of width() cells, top first; valid until the next update. Only the rows brought up
    // to date by an update hold cells (the others are unset until an update takes them in).
    const std::uint32_t* pixels() const { return pixels_.get(); }

    // Bitmap rows low..high (top-first, inclusive) changed.
    void markRows(int low, int high);
    void markAll() { markRows(0, kAllRows); }
    // A bitmap's note of changed pixels (rows and single pixels) for a bitmap of that width.
    void noteChanges(const BitmapChanges& changes, int bitmapWidth, int bitmapHeight);
    // Brings the cells of level rows rowLow..rowHigh (every row by default) up to date with
    // the bitmap; a new size marks every cell. True when any cell was worked out again.
    bool update(const Bitmap& bitmap, int rowLow = 0, int rowHigh = kAllRows);

private:
    static constexpr int kAllRows = 1 << 30;
    void resizeFor(int w, int h);
    void averageRow(const Bitmap& bitmap, int levelRow);
    void averageCell(const Bitmap& bitmap, int levelCol, int levelRow);

    int k_;
    int sourceW_ = -1, sourceH_ = -1;
    int width_ = 0, height_ = 0;
    // Unset until written: a level's rows are worked out as they come on screen, so the
    // pages of rows never shown are never touched.
    using Cells = std::unique_ptr<std::uint32_t[], LevelCellsFree>;
    static Cells makeCells(std::size_t count);
    Cells pixels_;
    std::vector<std::uint16_t> sums_;  // one level row's k bitmap rows, added byte by byte
    // Level rows whose cells wait for an update; rows marked before the size is known are
    // all marked when it is.
    std::vector<std::uint8_t> rowMarked_;
    int markedLow_ = 0, markedHigh_ = -1;  // bounds of the marked rows, for a quick look
    bool allMarked_ = true;
    // Single cells changed (a bitmap's changed pixels), each once, in rows not marked whole.
    std::vector<std::uint8_t> cellMarked_;
    std::vector<std::uint32_t> markedCells_;
};

}  // namespace quill
