#pragma once
// The picture: the pixel store behind it, the 24-bit bitmap the view shows, and the
// mappings between the drawing plane and pixels.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

class WorkerTeam;

// Plane coordinates to pixels at one scale, with the constants of the two quotients worked
// out once for the many vertices of a step: the same operations on the same values as
// Canvas::pixelFromReal, so the same pixels and the same failures.
class PixelMapping {
public:
    PixelMapping(int width, int height, double scale);
    // A picture without pixels maps every point outside it.
    int column(double v, bool& failed) const {
        return empty_ ? outside(failed) : whole(((xShift_ + v) * hOverW_) * w_ / twoS_, failed);
    }
    int row(double v, bool& failed) const {
        return empty_ ? outside(failed) : whole((v + s_) * h_ / twoS_, failed);
    }

private:
    // Toward zero, as the quotient's integer: -0.6 lands in pixel 0. Beyond 64 bits (or not
    // a number) it fails; beyond 32 bits it is simply outside.
    static int whole(long double q, bool& failed) {
        failed = !(q < 0x1p63L && q > -0x1p63L - 1);
        if (failed) return -1;
        return whole64(q) < INT32_MIN || whole64(q) > INT32_MAX ? -1 : static_cast<int>(whole64(q));
    }

public:
    // q's integer part (toward zero), for |q| < 2^63. Below 2^52 it goes through a double,
    // which spares the x87 a change of its rounding mode: the double is q rounded to nearest,
    // whose integer part is q's or one further from zero, put right by one exact comparison.
    static std::int64_t whole64(long double q) {
        if (!(q < 0x1p52L && q > -0x1p52L)) return static_cast<std::int64_t>(q);
        auto n = static_cast<std::int64_t>(static_cast<double>(q));
        if (q >= 0 && static_cast<long double>(n) > q) --n;
        if (q < 0 && static_cast<long double>(n) < q) ++n;
        return n;
    }

private:
    static int outside(bool& failed) {
        failed = false;
        return -1;
    }
    bool empty_ = true;
    long double w_ = 0, h_ = 0, s_ = 0, xShift_ = 0, hOverW_ = 0, twoS_ = 0;
};

// Which pixels of a bitmap changed since a viewer last took note: single pixels
// (row * W + column, rows from the top) and a band of whole rows. Only a bitmap that the
// canvas keeps is noted (`kept`); past a cap, single pixels are noted as their rows, so
// the note stays small when nobody takes it.
struct BitmapChanges {
    bool kept = false;
    std::vector<std::uint32_t> cells;
    int rowLow = 1 << 30;
    int rowHigh = -1;
    bool empty() const { return cells.empty() && rowLow > rowHigh; }
};

// W x H pixels, three bytes each (blue, green, red), rows from the top, no padding.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t* row(int r) { return pixels.data() + static_cast<std::size_t>(r) * width * 3; }
    const std::uint8_t* row(int r) const { return pixels.data() + static_cast<std::size_t>(r) * width * 3; }

    // Not part of the picture: a note for the view of what to rescale.
    mutable BitmapChanges changes;
    void noteRows(int low, int high) const {
        if (low < changes.rowLow) changes.rowLow = low;
        if (high > changes.rowHigh) changes.rowHigh = high;
    }
    void notePixel(int r, int c) const {
        const std::size_t cap = std::max<std::size_t>(4096, static_cast<std::size_t>(width) * height / 16);
        if (changes.cells.size() >= cap)
            noteRows(r, r);
        else
            changes.cells.push_back(static_cast<std::uint32_t>(r) * static_cast<std::uint32_t>(width) +
                                    static_cast<std::uint32_t>(c));
    }
    // The changes noted so far; the note starts again empty.
    BitmapChanges takeChanges() const {
        BitmapChanges taken = std::move(changes);
        changes = BitmapChanges{};
        changes.kept = taken.kept;
        return taken;
    }
};

// Three planes (red, green, blue) of W x H doubles; row 0 at the bottom; 255 is full.
class PixelAccumulator {
public:
    // Sizes are kept within 1..kMaxSide so that every cell index fits 32 bits.
    static constexpr int kMaxSide = 32768;

    int width() const { return width_; }
    int height() const { return height_; }
    // Keeps every element inside both the old and the new size; new elements are 0.
    void resize(int w, int h);
    // Every cell of every plane becomes v. The cells are written when they are first
    // reached through the accessors below, or by writePendingFill: a run has its team write
    // them, so that the system's zeroing of fresh pages and the fill are shared out too.
    void fill(double v);
    // Writes a fill not yet written, on the team's threads when one is given; the cells then
    // hold what fill was given, as they would have at once.
    void writePendingFill(WorkerTeam* team = nullptr) const;
    // Writable access may change a cell, so the store no longer counts as one level.
    double* plane(int p) {
        writePendingFill();
        uniform_ = false;
        return planes_[p].get();
    }
    const double* plane(int p) const {
        writePendingFill();
        return planes_[p].get();
    }
    // Writable planes for threads that share a step; the caller tells afterwards, with
    // noteWritten, whether any cell was written.
    double* planeForWriting(int p) {
        writePendingFill();
        return planes_[p].get();
    }
    void noteWritten() { uniform_ = false; }
    double& at(int p, int x, int y) {
        writePendingFill();
        uniform_ = false;
        return planes_[p][static_cast<std::size_t>(y) * width_ + x];
    }
    double at(int p, int x, int y) const {
        writePendingFill();
        return planes_[p][static_cast<std::size_t>(y) * width_ + x];
    }
    // Whether every cell of every plane holds the same level (after a fill, or new cells
    // of a fresh store), and which; showing such a store needs no conversion per cell.
    bool uniform() const { return uniform_; }
    double uniformLevel() const { return uniformLevel_; }
    // Whether every cell of every plane holds this level (255: a white picture).
    bool holdsOnly(double level) const;

    // Store rows changed since the picture was last shown (the band of every mark).
    void markRow(int y) {
        extendBand(y);
        if (y < wholeLow_) wholeLow_ = y;
        if (y > wholeHigh_) wholeHigh_ = y;
    }
    // One changed cell: a deposit touches a single pixel, so showing after every step only
    // has to convert the pixels the step touched. A long list falls back to whole rows.
    void markPixel(int x, int y);
    // The whole picture is to be told as changed, though no cell needs converting.
    void markShownAll() {
        dirtyLow_ = 0;
        dirtyHigh_ = height_ - 1;
    }
    void markAll() {
        dirtyLow_ = wholeLow_ = 0;
        dirtyHigh_ = wholeHigh_ = height_ - 1;
        pixels_.clear();
    }
    bool hasDirtyRows() const { return dirtyLow_ <= dirtyHigh_; }
    int dirtyLow() const { return dirtyLow_; }
    int dirtyHigh() const { return dirtyHigh_; }
    // Rows to convert whole, and single cells (y * W + x) outside that band.
    int wholeLow() const { return wholeLow_; }
    int wholeHigh() const { return wholeHigh_; }
    const std::vector<std::uint32_t>& dirtyPixels() const { return pixels_; }
    void clearDirty() {
        dirtyLow_ = wholeLow_ = height_;
        dirtyHigh_ = wholeHigh_ = -1;
        pixels_.clear();
    }

private:
    void extendBand(int y) {
        if (y < dirtyLow_) dirtyLow_ = y;
        if (y > dirtyHigh_) dirtyHigh_ = y;
    }
    // Zeroed by the system on allocation: a large store is not written twice (zeroed,
    // then filled white), and untouched pages cost nothing. Large planes are mapped in
    // huge pages where the system offers them, so filling one takes few page faults.
    // (Mapping a filled store copy-on-write from one small block of the level was tried:
    // it makes a white store almost free, but a full run then copies every 4 KB page on
    // its first write and misses the huge pages, about 1.8 times the CPU of the run. Doing
    // so per 2 MB region, owned in a huge page before its first write, kept full runs as
    // they were but saved only a tenth of a one-step start-up: not worth its machinery.)
    struct Free {
        std::size_t bytes;  // mapped size; 0 for the heap
        void operator()(double* p) const;
    };
    using Plane = std::unique_ptr<double[], Free>;
    static Plane allocatePlane(std::size_t cells);
    int width_ = 0;
    int height_ = 0;
    Plane planes_[3];
    // A fill asked for and not yet written (the store is then uniform at its level).
    mutable bool fillPending_ = false;
    bool uniform_ = true;
    double uniformLevel_ = 0;
    int dirtyLow_ = kMaxSide;
    int dirtyHigh_ = -1;
    int wholeLow_ = kMaxSide;
    int wholeHigh_ = -1;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace quill

namespace quill {

// The picture as the window owns it: the store, the bitmap shown, and the current scale
// S (half the visible height in plane units; 2.0 at start-up, then the last step's).
class Canvas {
public:
    PixelAccumulator store;
    // Read by others, written only through the canvas (it remembers what the bitmap holds).
    Bitmap bitmap;
    double currentScale = 2.0;
    // Threads to convert many changed pixels with, while a run has them; the bitmap is the
    // same without.
    WorkerTeam* team = nullptr;
    // Told when a plane coordinate cannot become a pixel index (the index is then -1).
    std::function<void(const std::exception&)> onMappingError;

    int width() const { return store.width(); }
    int height() const { return store.height(); }

    // The picture size of the size lists' positions: 400 + 100 * i (2000 becomes 1920).
    static int widthForIndex(int itemIndex);
    static int heightForIndex(int itemIndex);
    // Resizes the store (keeping what overlaps, new cells 0), then makes a new bitmap.
    void setDimensions(int w, int h);
    // A new bitmap of the store's size, filled from the store at once so that it never shows
    // anything else; the next drawArrayOnImage reports all its rows.
    void makeBitmap();
    // Converts the store rows changed since the last call into the bitmap (byte-identical
    // to a full conversion) and returns the bitmap rows touched, top-first, inclusive;
    // {0, -1} when nothing changed.
    std::pair<int, int> drawArrayOnImage();

    // Plane coordinate to column ("x") or store row (any other axis text, callers pass
    // "y"); -1 when it cannot be converted. A quotient that is not a number or lies beyond
    // 64 bits is reported through onMappingError; beyond 32 bits it is simply outside.
    int getPixelFromReal(std::string_view axis, double v);
    // The same mapping without the report: `failed` is set when it would have been made.
    // Reads the canvas only, so that many threads can map at once.
    int pixelFromReal(bool xAxis, double v, bool& failed) const;
    // The mapping at the current scale, for many points (a picture of some size).
    PixelMapping pixelMapping() const { return {width(), height(), currentScale}; }
    // Tells onMappingError of a point that could not become a pixel.
    void reportMappingError();
    bool pixelOnCanvas(int px, int py) const { return px >= 0 && px < width() && py >= 0 && py < height(); }
    // The bitmap pixel under a point of the 600 x 600 view, which shows the bitmap scaled
    // to fit from its top-left corner keeping its proportions; false when outside it.
    bool viewToBitmap(int vx, int vy, int& bx, int& by) const;
    // Sets one pixel of the shown bitmap only (path dots, stroke markers); bitmap rows count
    // from the top. The next drawArrayOnImage paints the store's pixel back over it, as a
    // full conversion would.
    void setBitmapPixel(int bx, int by, std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
    // Converts store rows low..high (inclusive) into their bitmap rows.
    void convertRows(int low, int high);
    // The byte every bitmap byte holds, when the last whole conversion was of a store of one
    // level and nothing has been written since (only the canvas writes its bitmap); else -1.
    // Showing the same level again then writes nothing.
    int bitmapLevel_ = -1;
};

// Plane coordinates of a view pixel; the view spans -S0..S0 with S0 = startScalePosition / 100.
double ConvertXtoXCoord(int px, int startScalePosition);
double ConvertYtoYCoord(int py, int startScalePosition);

// Where a plane point shows in the 600 x 600 view, in view pixels (fractional, from the
// view's top-left corner): through the picture's own mapping at `scale` (the column and
// store row a run at that scale deposits it in, before truncation), then as the view shows
// the bitmap, scaled by 600 / max(W, H) from its top-left corner.
struct ViewPoint {
    double x = 0;
    double y = 0;
};
ViewPoint planeToView(double x, double y, int width, int height, double scale);
// Whether planeToView at startScale agrees with the pointer's mapping (ConvertXtoXCoord,
// ConvertYtoYCoord: the view as a square from -S0 to S0) and with the scale the picture
// was last drawn at: a square picture with the two scales equal.
bool viewMappingsAgree(int width, int height, double startScale, double currentScale);

}  // namespace quill
