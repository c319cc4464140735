#pragma once
// The picture: the pixel store behind it, the 24-bit bitmap the view shows, and the
// mappings between the drawing plane and pixels.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quill {

// W x H pixels, three bytes each (blue, green, red), rows from the top, no padding.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t* row(int r) { return pixels.data() + static_cast<std::size_t>(r) * width * 3; }
    const std::uint8_t* row(int r) const { return pixels.data() + static_cast<std::size_t>(r) * width * 3; }
};

// Three planes (red, green, blue) of W x H doubles; row 0 at the bottom; 255 is full.
class PixelAccumulator {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Keeps every element inside both the old and the new size; new elements are 0.
    void resize(int w, int h);
    void fill(double v);
    double* plane(int p) { return planes_[p].data(); }
    const double* plane(int p) const { return planes_[p].data(); }
    double& at(int p, int x, int y) { return planes_[p][static_cast<std::size_t>(y) * width_ + x]; }
    double at(int p, int x, int y) const { return planes_[p][static_cast<std::size_t>(y) * width_ + x]; }

    // Store rows changed since the picture was last shown.
    void markRow(int y) {
        if (y < dirtyLow_) dirtyLow_ = y;
        if (y > dirtyHigh_) dirtyHigh_ = y;
    }
    void markAll() { dirtyLow_ = 0; dirtyHigh_ = height_ - 1; }
    bool hasDirtyRows() const { return dirtyLow_ <= dirtyHigh_; }
    int dirtyLow() const { return dirtyLow_; }
    int dirtyHigh() const { return dirtyHigh_; }
    void clearDirty() { dirtyLow_ = height_; dirtyHigh_ = -1; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<double> planes_[3];
    int dirtyLow_ = 0;
    int dirtyHigh_ = -1;
};

}  // namespace quill

namespace quill {

// The picture as the window owns it: the store, the bitmap shown, and the current scale
// S (half the visible height in plane units; 2.0 at start-up, then the last step's).
class Canvas {
public:
    PixelAccumulator store;
    Bitmap bitmap;
    double currentScale = 2.0;

    int width() const { return store.width(); }
    int height() const { return store.height(); }
};

}  // namespace quill
