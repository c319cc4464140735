#pragma once
// The picture as the image view shows it: the bitmap scaled to fit a square view from its
// top-left corner, keeping its proportions. Each view pixel is the mean of the bitmap
// pixels it covers (the nearest one when the bitmap is smaller than the view). Only the
// view rows that cover changed bitmap rows are recomputed, so a run that shows its
// picture after every step at 3000 x 3000 pays for the rows it touched, not the frame.
#include <QImage>
#include <cstdint>
#include <vector>

namespace quill {

struct Bitmap;
struct BitmapChanges;

class ScaledPicture {
public:
    explicit ScaledPicture(int viewSize) : viewSize_(viewSize) {}

    // The view's side in device pixels, and device pixels per logical pixel (the image
    // carries that ratio, so it paints one cell on one device pixel). A change rebuilds the
    // whole image at the next update.
    void setDeviceSide(int viewSize, double ratio);
    int viewSize() const { return viewSize_; }

    // The scaled size of a w x h bitmap: the longer side fills the view, the other keeps
    // the proportion (rounded up, so that the last bitmap pixels still show).
    static QSize fitted(int w, int h, int viewSize);
    // Bitmap rows first..last (top-first, inclusive) changed.
    void markRows(int first, int last);
    void markAll() { markRows(0, kAllRows); }
    bool hasChanges() const { return dirtyLow_ <= dirtyHigh_; }
    // Brings the cached image up to date with the bitmap and returns it (RGB32, ready
    // to paint without conversion). A new bitmap size rebuilds the whole image. The
    // bitmap's note of changed pixels is taken here (byRows: ignore it and rescale whole
    // rows, the way this was done before; kept for comparisons).
    const QImage& update(const Bitmap& bitmap, bool byRows = false);
    const QImage& image() const { return image_; }
    // Takes a note of changed pixels made for a bitmap of that size (the window's host
    // takes the bitmap's note once and hands it to every view); as update does with it.
    void noteChanges(const BitmapChanges& changes, int bitmapWidth, int bitmapHeight);

private:
    static constexpr int kAllRows = 1 << 30;
    void resizeFor(const Bitmap& bitmap);
    void scaleRow(const Bitmap& bitmap, int viewRow);
    void scaleCell(const Bitmap& bitmap, int viewCol, int viewRow);
    void markPixel(std::uint32_t row, std::uint32_t col);

    int viewSize_;
    double ratio_ = 1;
    int sourceW_ = -1;
    int sourceH_ = -1;
    QImage image_;
    // Bitmap columns [colStart_[x], colEnd_[x]) and rows [rowStart_[y], rowEnd_[y]) that
    // view column x and view row y cover.
    std::vector<int> colStart_, colEnd_, rowStart_, rowEnd_;
    // The view columns and rows that each bitmap column and row falls in, first and last
    // (more than one when the bitmap is smaller than the view).
    std::vector<int> firstViewCol_, lastViewCol_, firstViewRow_, lastViewRow_;
    std::vector<unsigned> sums_;
    // View cells to recompute outside the dirty rows, once each.
    std::vector<std::uint8_t> cellMarked_;
    std::vector<std::uint32_t> markedCells_;
    int dirtyLow_ = 0;
    int dirtyHigh_ = kAllRows;
};

}  // namespace quill
