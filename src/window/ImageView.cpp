#include "window/ImageView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "engine/Canvas.h"

namespace quill {
namespace {

MouseButtons heldButtons(const QMouseEvent* event) {
    MouseButtons held;
    held.left = (event->buttons() & Qt::LeftButton) != 0;
    held.right = (event->buttons() & Qt::RightButton) != 0;
    return held;
}

}  // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    setFixedSize(kViewSize, kViewSize);
    // The view paints every pixel it owns itself; the part beside a non-square picture
    // is the window's own ground.
    setAttribute(Qt::WA_OpaquePaintEvent);
    pendingPaint_.setSingleShot(true);
    connect(&pendingPaint_, &QTimer::timeout, this, [this] { update(); });
}

void ImageView::showPicture(const Bitmap& bitmap, int firstRow, int lastRow) {
    if (bitmap_ != &bitmap) scaled_.markAll();
    bitmap_ = &bitmap;
    // The canvas's bitmap notes its changed pixels itself; any other is told by rows.
    if (!bitmap.changes.kept) scaled_.markRows(firstRow, lastRow);
    requestPaint();
}

void ImageView::noteChanges(const Bitmap& bitmap, const BitmapChanges& changes) {
    if (bitmap_ != &bitmap) return;  // the next show rescales everything anyway
    scaled_.noteChanges(changes, bitmap.width, bitmap.height);
}

// One paint per screen frame at most: a run that shows every step faster than that has
// its changes gathered and painted together.
void ImageView::requestPaint() {
    const QScreen* s = screen();
    const double hz = s && s->refreshRate() > 1 ? s->refreshRate() : 60.0;
    const auto frameMs = static_cast<qint64>(1000.0 / hz);
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= frameMs) {
        update();
        return;
    }
    if (!pendingPaint_.isActive()) pendingPaint_.start(static_cast<int>(frameMs - sincePaint_.elapsed()));
}

void ImageView::paintEvent(QPaintEvent*) {
    sincePaint_.restart();
    const double ratio = devicePixelRatioF();
    scaled_.setDeviceSide(static_cast<int>(std::lround(kViewSize * ratio)), ratio);
    QPainter painter(this);
    const QImage& image = bitmap_ ? scaled_.update(*bitmap_) : scaled_.image();
    painter.drawImage(QPointF(0, 0), image);
    const QSizeF shown = image.deviceIndependentSize();
    const QColor ground = palette().color(QPalette::Window);
    if (shown.width() < width())
        painter.fillRect(QRectF(shown.width(), 0, width() - shown.width(), height()), ground);
    if (shown.height() < height())
        painter.fillRect(QRectF(0, shown.height(), shown.width(), height() - shown.height()), ground);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftPressedInside_ = true;
    emit pressed(heldButtons(event));
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    emit moved(heldButtons(event));
}

// The release finishes the stroke first, then acts as the click it completes, so that a
// run started by the click already follows the path just drawn.
void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    const bool click = event->button() == Qt::LeftButton && leftPressedInside_ && inside;
    const bool context = event->button() == Qt::RightButton && inside;
    if (event->button() == Qt::LeftButton) leftPressedInside_ = false;
    emit released();
    if (context) emit contextRequested();
    if (click) emit clicked();
}

// The toolkit asks for a context menu on the press on some systems; the release above is
// the one request the window answers, the same on every system.
void ImageView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

}  // namespace quill
