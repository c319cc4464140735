#pragma once
// Image1: shows the canvas bitmap scaled to fit from its top-left corner, at device pixels
// (600 x 600 logical pixels are 1200 x 1200 cells at a ratio of 2), and turns the mouse into
// the window's picture events. Showing asks for a paint, at most one per screen
// frame; the paint rescales only what changed since the last one.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "studio/Studio.h"
#include "window/ScaledPicture.h"

namespace quill {

struct Bitmap;
struct BitmapChanges;

class ImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kViewSize = 600;
    explicit ImageView(QWidget* parent = nullptr);

    // Bitmap rows firstRow..lastRow (top-first) changed; painted at the next paint.
    void showPicture(const Bitmap& bitmap, int firstRow, int lastRow);
    // The bitmap's note of changed pixels, taken by the host on the view's behalf.
    void noteChanges(const Bitmap& bitmap, const BitmapChanges& changes);
    // The picture as last painted (for tests and screenshots of the view alone).
    const QImage& shownImage() const { return scaled_.image(); }

signals:
    void pressed(quill::MouseButtons held);
    void moved(quill::MouseButtons held);
    void released();
    // A left button pressed and released over the view.
    void clicked();
    // The right button released over the view.
    void contextRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void requestPaint();

    const Bitmap* bitmap_ = nullptr;
    QElapsedTimer sincePaint_;
    QTimer pendingPaint_;
    ScaledPicture scaled_{kViewSize};
    bool leftPressedInside_ = false;
};

}  // namespace quill
