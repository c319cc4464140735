/*
 * Shows the canvas bitmap in its own scrollable, zoomable window; in place of the bitmap it can
 * show the SVG drawing rendered as an image, or the plotter's page. zoom_ and the scroll bars give
 * deviceOrigin and mapping, which painting, overlays and the pointer's small-view cell all share.
 * Zoomed-out views come from a small cache of AveragedLevel images, brought up to date lazily from
 * change notes that showPicture passes on; other zooms read the bitmap's rows directly. Vector and
 * plot images are drawn on workers one at a time, with older images scaled in meanwhile. Mouse and
 * keys pan and zoom, press, move, release and click are passed on as signals, and place, size and
 * zoom persist in the settings file.
 */
#include "window/PictureWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "output/DocumentMapping.h"
#include "plot/Plot.h"
#include "settings/WindowOptions.h"
#include "window/PlotPreview.h"
#include "window/VectorPreview.h"

namespace quill {
namespace {

// [start] keys: the window's place and size, and its zoom (ZoomLevels' code, 0: fit).
constexpr const char* kLeftKey = "pictureWindowLeft";
constexpr const char* kTopKey = "pictureWindowTop";
constexpr const char* kWidthKey = "pictureWindowWidth";
constexpr const char* kHeightKey = "pictureWindowHeight";
constexpr const char* kZoomKey = "pictureWindowZoom";

// A neutral grey around the picture: it neither glows nor darkens the work beside it.
const QColor kGround(72, 72, 72);

// The averaged levels kept while the window is open (a zoom back and forth finds them ready;
// those not shown only gather notes of what changed until they are shown again).
constexpr std::size_t kLevelsKept = 8;

// Only left and right are recorded; the middle button pans here and is never passed on.
MouseButtons heldButtons(const QMouseEvent* event) {
    MouseButtons held;
    held.left = (event->buttons() & Qt::LeftButton) != 0;
    held.right = (event->buttons() & Qt::RightButton) != 0;
    return held;
}

// The room the plotter's page is fitted in: the viewport but a small border, in pixels of a
// viewport of `size` at `ratio`.
constexpr double kPlotBorder = 8;

// Example: size 800 × 600 at ratio 2 gives an inset of 16 and a room of 768 × 568 at (16, 16).
// Either way the border is 8 logical pixels.
QRectF plotRoom(QSizeF size, double ratio) {
    const double inset = kPlotBorder * ratio;
    return QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset);
}

// Where paintPlot puts the page in `room`.
QRectF plotPageIn(const PlotResult& plot, const QRectF& room) {
    const QSizeF page(plot.page.width(), plot.page.height());
    if (page.isEmpty() || room.isEmpty()) return {};
    const QSizeF size = page.scaled(room.size(), Qt::KeepAspectRatio);
    return {room.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

// Three bytes per pixel are needed, because painting reads the rows as BGR triplets. A null
// bitmap, or one too short, counts as no picture for every placing and painting step.
bool pictureReady(const Bitmap* b) {
    return b && b->width > 0 && b->height > 0 &&
           b->pixels.size() >= static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height) * 3;
}

}  // namespace

PictureWindow::PictureWindow(Studio& studio, const PictureOverlays& overlays, QWidget* parent)
    : QAbstractScrollArea(parent), studio_(studio), overlays_(overlays) {
    setObjectName(QStringLiteral("pictureWindow"));
    setWindowFlag(Qt::Window);
    setWindowTitle(tr("QuIlLora picture"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel with ground, picture, drawing or page, so Qt need not clear
    // the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking is on so that moved() is emitted with no button held.
    viewport()->setMouseTracking(true);
    resize(1000, 800);
    bitmap_ = &studio_.canvas().bitmap;
    pendingPaint_.setSingleShot(true);
    connect(&pendingPaint_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    connect(&overlays_, &PictureOverlays::changed, viewport(), qOverload<>(&QWidget::update));
    vectorPending_.setSingleShot(true);
    // Bursts of scrolls and zooms within 60 ms of each other give one vector render.
    vectorPending_.setInterval(60);
    connect(&vectorPending_, &QTimer::timeout, this, &PictureWindow::startVector);
    connect(&vectorWatcher_, &QFutureWatcher<QImage>::finished, this, [this] {
        // The image is paired with the rectangle it was asked for, so it lands on the right
        // picture points even if the view has moved since.
        vectorImage_ = vectorWatcher_.result();
        vectorPart_ = vectorAsked_;
        viewport()->update();
    });
    connect(&plotWatcher_, &QFutureWatcher<QImage>::finished, this, [this] {
        // If the page was hidden while the worker ran, its result is dropped and only the
        // request's details are kept.
        plotSharp_ = std::move(plotAsked_);
        plotAsked_ = PlotPage();
        if (plotShown_) plotSharp_.image = plotWatcher_.result();
        viewport()->update();
        // The window may have changed size meanwhile: then the newer size is drawn too.
        requestPlotPage();
    });
}

PictureWindow::~PictureWindow() {
    // Waiting here keeps a render from finishing into watchers that no longer exist.
    vectorWatcher_.waitForFinished();
    plotWatcher_.waitForFinished();
}

// ---- the picture ----

void PictureWindow::showPicture(const Bitmap& bitmap, const BitmapChanges* changes, int firstRow,
                                int lastRow) {
    // A different bitmap marks every level whole; otherwise a level gets the change notes, or else
    // the row range. Levels are noted even while hidden, but paint is asked for only while
    // visible.
    const bool same = bitmap_ == &bitmap;
    bitmap_ = &bitmap;
    for (auto& [k, kept] : levels_) {
        AveragedLevel& level = *kept.first;
        if (!same)
            level.markAll();
        else if (changes)
            level.noteChanges(*changes, bitmap.width, bitmap.height);
        else
            level.markRows(firstRow, lastRow);
    }
    if (!isVisible()) return;
    updateScrollBars();
    requestPaint();
}

// Each call counts as a use. At eight kept levels the one used longest ago is dropped before a new
// one is made. A new level is marked whole, so its first update fills it completely.
AveragedLevel& PictureWindow::level(int k) {
    ++paints_;
    auto found = levels_.find(k);
    if (found != levels_.end()) {
        found->second.second = paints_;
        return *found->second.first;
    }
    while (levels_.size() >= kLevelsKept) {
        auto oldest = levels_.begin();
        for (auto it = levels_.begin(); it != levels_.end(); ++it)
            if (it->second.second < oldest->second.second) oldest = it;
        levels_.erase(oldest);
    }
    auto made = std::make_unique<AveragedLevel>(k);
    made->markAll();
    return *levels_.emplace(k, std::make_pair(std::move(made), paints_)).first->second.first;
}

// One paint per screen frame at most, as the small view.
void PictureWindow::requestPaint() {
    const QScreen* s = screen();
    // At the 60 Hz fallback the frame is int(16.67) = 16 ms; at 144 Hz it is 6 ms.
    const double hz = s && s->refreshRate() > 1 ? s->refreshRate() : 60.0;
    const auto frameMs = static_cast<qint64>(1000.0 / hz);
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= frameMs) {
        viewport()->update();
        return;
    }
    // A pending timer is left running, so a burst of changes within one frame gives a single paint
    // at the frame's end.
    if (!pendingPaint_.isActive()) pendingPaint_.start(static_cast<int>(frameMs - sincePaint_.elapsed()));
}

// ---- the placing ----

double PictureWindow::ratio() const {
    return viewport()->devicePixelRatioF();
}

// The viewport in device pixels, rounded, which is the unit of the scroll bars and of
// zoomedLength.
QSize PictureWindow::deviceViewport() const {
    const double r = ratio();
    return {static_cast<int>(std::lround(viewport()->width() * r)),
            static_cast<int>(std::lround(viewport()->height() * r))};
}

QPoint PictureWindow::deviceOrigin() const {
    if (!pictureReady(bitmap_)) return {};
    const QSize view = deviceViewport();
    const auto w = zoomedLength(bitmap_->width, zoom_);
    const auto h = zoomedLength(bitmap_->height, zoom_);
    // A picture smaller than the window sits in its middle.
    const auto x = w <= view.width() ? (view.width() - w) / 2 : -horizontalScrollBar()->value();
    const auto y = h <= view.height() ? (view.height() - h) / 2 : -verticalScrollBar()->value();
    return {static_cast<int>(x), static_cast<int>(y)};
}

PictureToWidget PictureWindow::mapping() const {
    const double r = ratio();
    // Example: zoom scale 2 at ratio 2 gives 1 widget unit per picture pixel.
    return {zoom_.scale() / r, QPointF(deviceOrigin()) / r};
}

std::pair<int, int> PictureWindow::smallViewPixel(QPointF viewportPoint) const {
    if (!pictureReady(bitmap_)) return {-1, -1};
    const QPointF device = viewportPoint * ratio();
    // The point goes from viewport units to device pixels, then to picture pixels, and then to the
    // small view's cells over a square whose side is the picture's longer side; {-1, -1} means
    // there is no picture.
    const QPointF picture = (device - QPointF(deviceOrigin())) / zoom_.scale();
    const int w = bitmap_->width;
    const int h = bitmap_->height;
    const int side = std::max(w, h);
    return {smallViewCell(picture.x(), w, side, kViewSide), smallViewCell(picture.y(), h, side, kViewSide)};
}

std::optional<std::pair<int, int>> PictureWindow::pointerInSmallView() const {
    if (!isVisible() || !pointerInside_) return std::nullopt;
    // The cursor is read live, so the answer holds even between mouse events.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(at)) return std::nullopt;
    return smallViewPixel(QPointF(at));
}

void PictureWindow::updateScrollBars() {
    const QSize view = deviceViewport();
    const long long w = pictureReady(bitmap_) ? zoomedLength(bitmap_->width, zoom_) : 0;
    const long long h = pictureReady(bitmap_) ? zoomedLength(bitmap_->height, zoom_) : 0;
    const auto range = [](QScrollBar* bar, long long content, int shown) {
        // The range is the overflow of content over view, clamped to 0..2^30 so that the int cast
        // holds; a picture smaller than the view scrolls 0. A single step is at least 16 pixels or
        // a tenth of the view.
        const long long most = std::clamp<long long>(content - shown, 0, 1LL << 30);
        bar->setRange(0, static_cast<int>(most));
        bar->setPageStep(std::max(1, shown));
        bar->setSingleStep(std::max(16, shown / 10));
    };
    range(horizontalScrollBar(), w, view.width());
    range(verticalScrollBar(), h, view.height());
}

void PictureWindow::setZoom(Zoom z, std::optional<QPointF> anchor) {
    // A chosen zoom ends fitting, so later resizes keep it.
    fitting_ = false;
    const double r = ratio();
    const QPointF at = anchor.value_or(QPointF(viewport()->rect().center())) * r;
    // The anchor's picture point is taken under the old zoom and origin. Example: anchor at device
    // x 400, origin 0 and scale 1 give picture x 400; at scale 2 the scroll goes to 800 - 400 =
    // 400. The bars clamp out-of-range values, and a picture that fits is centred regardless.
    const QPointF picture = (at - QPointF(deviceOrigin())) / zoom_.scale();
    zoom_ = z;
    updateScrollBars();
    // The picture point under the anchor stays under it.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(picture.x() * zoom_.scale() - at.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(picture.y() * zoom_.scale() - at.y())));
    viewport()->update();
    requestVector();
}

void PictureWindow::zoomIn(std::optional<QPointF> anchor) {
    setZoom(quill::zoomIn(zoom_), anchor);
}

void PictureWindow::zoomOut(std::optional<QPointF> anchor) {
    setZoom(quill::zoomOut(zoom_), anchor);
}

void PictureWindow::fit() {
    // fitting_ stays set, so every resize and show fits again. Without a picture the zoom is left
    // as it was.
    fitting_ = true;
    const QSize view = deviceViewport();
    if (pictureReady(bitmap_)) zoom_ = fitZoom(bitmap_->width, bitmap_->height, view.width(), view.height());
    updateScrollBars();
    viewport()->update();
    requestVector();
}

void PictureWindow::panBy(int dx, int dy) {
    // The bars clamp to their ranges, and a changed value reaches scrollContentsBy, which
    // repaints.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void PictureWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (fitting_)
        fit();
    else
        updateScrollBars();
    requestVector();
    requestPlotPage();
}

// Nothing is moved pixel by pixel: paintEvent places everything from the bar values, so a full
// repaint is enough.
void PictureWindow::scrollContentsBy(int, int) {
    viewport()->update();
    requestVector();
}

// ---- painting ----

QRectF PictureWindow::visiblePicture() const {
    // The picture-pixel rectangle under the viewport; it may reach beyond the picture's edges.
    const PictureToWidget m = mapping();
    return QRectF(m.unmap(QPointF(0, 0)), m.unmap(QPointF(viewport()->width(), viewport()->height())));
}

void PictureWindow::paintEvent(QPaintEvent*) {
    // Restarted here, so requestPaint measures from the last real paint.
    sincePaint_.restart();
    QPainter p(viewport());
    // The page replaces everything: no picture, ground or overlays.
    if (plotShown_) {
        paintPlotPage(p);
        return;
    }
    if (!pictureReady(bitmap_)) {
        p.fillRect(viewport()->rect(), kGround);
        return;
    }
    const double r = ratio();
    const QPoint origin = deviceOrigin();
    const QRect view(QPoint(0, 0), deviceViewport());
    const int w = bitmap_->width;
    const int h = bitmap_->height;
    const PictureToWidget m = mapping();
    // The ground only around the picture: under it every pixel is painted anyway.
    const QRectF picture = m.map(QRectF(0, 0, w, h));
    const QRegion ground =
        QRegion(viewport()->rect()) - QRegion(picture.toAlignedRect().adjusted(1, 1, -1, -1));
    for (const QRect& part : ground) p.fillRect(part, kGround);
    if (vectorShown_) {
        // The drawing's square is the small view's: the picture's longer side on both axes.
        const int side = std::max(w, h);
        const QRectF square = m.map(QRectF(0, 0, side, side));
        p.fillRect(square, Qt::white);
        if (!vectorImage_.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(m.map(vectorPart_), vectorImage_);
        } else if (!document_ || document_->polygons.size() < 2) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(square.intersected(QRectF(viewport()->rect())).adjusted(20, 20, -20, -20),
                       Qt::AlignCenter | Qt::TextWordWrap,
                       tr("There is no SVG drawing yet: it is made by a run of two steps or more."));
        }
    } else {
        // In device pixels: one level cell, or one n x n square, per picture pixel.
        p.save();
        // Drawing in device pixels makes one image pixel land on exactly one screen pixel at any
        // ratio.
        p.scale(1 / r, 1 / r);
        if (zoom_.out > 1) {
            AveragedLevel& shown = level(zoom_.out);
            // Only the rows on screen: the rest are worked out when a pan brings them here.
            shown.update(*bitmap_, -origin.y(), view.height() - 1 - origin.y());
            // The image wraps the level's pixels without copying: 4 bytes per pixel, and a stride
            // of width × 4. Only its part inside the view is drawn.
            const QImage image(reinterpret_cast<const uchar*>(shown.pixels()), shown.width(), shown.height(),
                               static_cast<qsizetype>(shown.width()) * 4, QImage::Format_RGB32);
            const QRect target = QRect(origin, image.size()) & view;
            if (!target.isEmpty()) p.drawImage(target.topLeft(), image, target.translated(-origin));
        } else {
            // One to one and above: the bitmap itself (blue, green, red bytes), only the part
            // on screen, so nothing is kept or copied beforehand.
            const int n = zoom_.in;
            // Example: origin x -250 and n = 4 give first column 62, drawn at -2 and so partly off
            // screen. With a view width of 1000, x1 is min(w, 1253 / 4 = 313).
            const auto first = [n](int o) { return std::max(0, (-o) / n); };
            const int x0 = first(origin.x()), y0 = first(origin.y());
            const int x1 = std::min(w, (view.width() - origin.x() + n - 1) / n);
            const int y1 = std::min(h, (view.height() - origin.y() + n - 1) / n);
            if (x1 > x0 && y1 > y0) {
                // The stride is the whole bitmap row, so the image walks the rows from (x0, y0)
                // without copying. With n > 1 and no smooth hint, each pixel becomes an n × n
                // block.
                const QImage part(bitmap_->row(y0) + static_cast<std::size_t>(x0) * 3, x1 - x0, y1 - y0,
                                  static_cast<qsizetype>(w) * 3, QImage::Format_BGR888);
                const QPoint at(origin.x() + x0 * n, origin.y() + y0 * n);
                if (n == 1)
                    p.drawImage(at, part);
                else
                    p.drawImage(QRect(at, part.size() * n), part);
            }
        }
        p.restore();
    }
    // Overlays are painted over the bitmap and over the vector preview alike, kept within the part
    // of the picture on screen.
    const QRectF area = m.map(QRectF(0, 0, w, h)).intersected(QRectF(viewport()->rect()));
    overlays_.paint(p, m, area);
}

// ---- the plotter preview ----

void PictureWindow::setPlotShown(bool on) {
    plotShown_ = on;
    // Hiding the page drops the large sharp image; showing it again asks for a new one.
    if (!on) plotSharp_ = PlotPage();  // a full-screen page is large: drawn again when asked
    requestPlotPage();
    viewport()->update();
}

// page is the smaller rendering shown scaled until a sharp one for this plot arrives.
void PictureWindow::setPlot(std::shared_ptr<const PlotResult> plot, const QImage& page, const QString& note) {
    plot_ = std::move(plot);
    plotPage_ = page;
    plotNote_ = note;
    requestPlotPage();
    if (plotShown_) viewport()->update();
}

bool PictureWindow::plotSharpCurrent() const {
    // A sharp image counts only for the same plot object, device size and ratio; any change asks
    // for a new one.
    return plot_ && plotSharp_.plot == plot_ && plotSharp_.device == deviceViewport() &&
           plotSharp_.ratio == ratio() && !plotSharp_.image.isNull();
}

bool PictureWindow::plotWanted() const {
    return plotShown_ && plot_ && isVisible() && !deviceViewport().isEmpty() && !plotSharpCurrent();
}

// The page at the viewport's device pixels, drawn on a worker from the plot the plot view
// made; one at a time, and the newest size or plot when it is done.
void PictureWindow::requestPlotPage() {
    // One render at a time: while one runs, the finished handler asks again afterwards with
    // whatever is newest.
    if (plotWatcher_.isRunning() || !plotWanted()) return;
    const QSize device = deviceViewport();
    const double r = ratio();
    plotAsked_ = PlotPage{plot_, device, r, QImage()};
    auto plot = plot_;
    // The worker holds its own shared pointer to the plot. The image carries the ratio, so drawing
    // it at (0, 0) fills the viewport exactly.
    plotWatcher_.setFuture(QtConcurrent::run([plot, device, r] {
        QImage image = paintPlotImage(*plot, device, kGround, kPlotBorder * r);
        image.setDevicePixelRatio(r);
        return image;
    }));
}

void PictureWindow::paintPlotPage(QPainter& p) {
    // A page, not the picture: fitted whole, centred, without zoom or overlays.
    if (plotSharpCurrent()) {
        p.drawImage(QPointF(0, 0), plotSharp_.image);
        return;
    }
    p.fillRect(viewport()->rect(), kGround);
    const QRectF room = plotRoom(QSizeF(viewport()->size()), 1);
    if (plot_) {
        // Meanwhile the page as last drawn here for this plot, else the small view's, scaled
        // to where the sharp page will be. The device ratio may have changed without a resize.
        requestPlotPage();
        const QRectF target = plotPageIn(*plot_, room);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The source rectangle is where the page lies within the older image's own room, so only
        // the page, not its border, is stretched into the target. A sharp image of this plot at an
        // older size is preferred over the small view's page.
        if (plotSharp_.plot == plot_ && !plotSharp_.image.isNull())
            p.drawImage(target, plotSharp_.image,
                        plotPageIn(*plot_, plotRoom(QSizeF(plotSharp_.device), plotSharp_.ratio)));
        else if (!plotPage_.isNull())
            p.drawImage(target, plotPage_,
                        plotPageIn(*plot_, plotRoom(QSizeF(plotPage_.size()), plotPage_.devicePixelRatio())));
        return;
    }
    // With no plot, the note stands in its place.
    p.setPen(Qt::white);
    p.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, plotNote_);
}

// ---- the vector preview ----

void PictureWindow::setVectorShown(bool on) {
    vectorShown_ = on;
    if (on) requestVector();
    viewport()->update();
}

void PictureWindow::setVectorDocument(const kSVG& document, const SvgWriteOptions& options) {
    document_ = std::make_shared<const kSVG>(document);
    options_ = options;
    // The old image is dropped, so the square stays white rather than showing the previous
    // drawing.
    vectorImage_ = QImage();
    requestVector();
}

void PictureWindow::requestVector() {
    // Each call restarts the 60 ms timer, so the render waits for a pause.
    if (vectorShown_ && document_ && isVisible()) vectorPending_.start();
}

// The part of the drawing on screen, drawn anew at the window's device pixels on a worker;
// until it comes, the last part is shown scaled.
void PictureWindow::startVector() {
    if (vectorWatcher_.isRunning()) {
        // While a render runs, the start is put off by another 60 ms.
        vectorPending_.start();
        return;
    }
    if (!document_ || !pictureReady(bitmap_)) return;
    const int side = std::max(bitmap_->width, bitmap_->height);
    // Only the drawing's square can be rendered; the part of the view beyond it is skipped.
    const QRectF part = visiblePicture().intersected(QRectF(0, 0, side, side));
    if (part.isEmpty()) return;
    const double scale = zoom_.scale();
    // Example: a part 100.3 picture pixels wide at scale 2 gives 201 device pixels, and
    // vectorAsked_ becomes 100.5 wide, so the image maps one to one.
    const QSize size(static_cast<int>(std::ceil(part.width() * scale)),
                     static_cast<int>(std::ceil(part.height() * scale)));
    QTransform placing;
    placing.translate(-part.left() * scale, -part.top() * scale);
    // The document spans kDocumentSize units across the square of side picture pixels.
    placing.scale(side * scale / DocumentMapping::kDocumentSize,
                  side * scale / DocumentMapping::kDocumentSize);
    vectorAsked_ = QRectF(part.topLeft(), QSizeF(size) / scale);
    auto doc = document_;
    const SvgWriteOptions o = options_;
    vectorWatcher_.setFuture(
        QtConcurrent::run([doc, o, size, placing] { return paintDocument(*doc, o, size, placing); }));
}

// ---- the mouse and the keys ----

bool PictureWindow::viewportEvent(QEvent* event) {
    // Enter and leave keep pointerInSmallView from reporting a pointer that has left.
    if (event->type() == QEvent::Enter) pointerInside_ = true;
    if (event->type() == QEvent::Leave) pointerInside_ = false;
    return QAbstractScrollArea::viewportEvent(event);
}

void PictureWindow::mousePressEvent(QMouseEvent* event) {
    pointerInside_ = true;
    const QPoint at = event->position().toPoint();
    pressAt_ = lastDrag_ = at;
    // The middle button pans at once and is not passed on.
    if (event->button() == Qt::MiddleButton) {
        dragging_ = true;
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // A left press may still become a click or a drag; it is passed on either way.
        leftDown_ = true;
        dragging_ = false;
    }
    emit pressed(heldButtons(event));
}

// A left drag pans; a left press and release without moving is the click that starts or
// stops a run, as on the small view.
void PictureWindow::mouseMoveEvent(QMouseEvent* event) {
    pointerInside_ = true;
    const QPoint at = event->position().toPoint();
    // A left press becomes a drag after a Manhattan move of at least the platform's drag distance.
    // From then on, moves pan and are no longer passed on.
    if (leftDown_ && !dragging_ && (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    if (dragging_ && (event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
        // lastDrag minus at makes the picture follow the hand, and the ratio converts to the bars'
        // device pixels.
        const QPointF by = QPointF(lastDrag_ - at) * ratio();
        panBy(static_cast<int>(std::lround(by.x())), static_cast<int>(std::lround(by.y())));
        lastDrag_ = at;
        return;
    }
    emit moved(heldButtons(event));
}

void PictureWindow::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = viewport()->rect().contains(event->position().toPoint());
    const bool wasDrag = dragging_;
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && dragging_)) {
        dragging_ = false;
        viewport()->unsetCursor();
    }
    if (event->button() == Qt::MiddleButton) return;
    // A click needs a left press that never became a drag and a release inside the viewport.
    const bool click = event->button() == Qt::LeftButton && leftDown_ && !wasDrag && inside;
    const bool context = event->button() == Qt::RightButton && inside;
    if (event->button() == Qt::LeftButton) leftDown_ = false;
    // released goes out for every non-middle button, before contextRequested and clicked.
    emit released();
    if (context) emit contextRequested();
    if (click) emit clicked();
}

void PictureWindow::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted with no menu: a right release inside the viewport emits contextRequested instead.
    event->accept();
}

void PictureWindow::wheelEvent(QWheelEvent* event) {
    // One zoom step per event, whatever the delta's size, anchored at the pointer; a delta of
    // zero, as from a sideways wheel, does nothing.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        zoomIn(event->position());
    else if (delta < 0)
        zoomOut(event->position());
    event->accept();
}

void PictureWindow::keyPressEvent(QKeyEvent* event) {
    const QSize view = deviceViewport();
    // Arrow steps are at least 16 device pixels or a tenth of the view.
    const int stepX = std::max(16, view.width() / 10);
    const int stepY = std::max(16, view.height() / 10);
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoomIn();
            break;
        case Qt::Key_Minus:
            zoomOut();
            break;
        case Qt::Key_1:
            setZoom(Zoom{1, 1});
            break;
        case Qt::Key_0:
            fit();
            break;
        case Qt::Key_Left:
            panBy(-stepX, 0);
            break;
        case Qt::Key_Right:
            panBy(stepX, 0);
            break;
        case Qt::Key_Up:
            panBy(0, -stepY);
            break;
        case Qt::Key_Down:
            panBy(0, stepY);
            break;
        case Qt::Key_Escape:
            if (isFullScreen()) showNormal();
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

// ---- the window ----

void PictureWindow::toggleFullScreen() {
    if (isFullScreen()) {
        showNormal();
        return;
    }
    // The saved place, size and zoom are read before the first full screen only.
    if (!restored_) restoreState();
    showFullScreen();
    raise();
    activateWindow();
}

void PictureWindow::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollBars();
    // Showing fits again, since the viewport may have changed while hidden.
    if (fitting_) fit();
    requestVector();
    requestPlotPage();
}

void PictureWindow::closeEvent(QCloseEvent* event) {
    rememberState();
    // Levels are dropped and later rebuilt whole, so nothing is noted while closed.
    levels_.clear();  // nothing to keep up to date while closed
    plotSharp_ = PlotPage();
    QAbstractScrollArea::closeEvent(event);
}

void PictureWindow::restoreState() {
    restored_ = true;
    const std::string ini = studio_.settingsPath();
    const int w = ReadIniWindowNumber(ini, kWidthKey, 0);
    const int h = ReadIniWindowNumber(ini, kHeightKey, 0);
    // Stored sizes of less than 200 × 150, or none at all (0), leave the size alone.
    if (w >= 200 && h >= 150) resize(w, h);
    // The fallback place of -2^30 lies on no screen, so a missing entry is skipped by the screen
    // check below.
    const QPoint at(ReadIniWindowNumber(ini, kLeftKey, -(1 << 30)),
                    ReadIniWindowNumber(ini, kTopKey, -(1 << 30)));
    // A place on no screen (a monitor since unplugged) is left to the window manager.
    if (QGuiApplication::screenAt(at + QPoint(20, 20))) move(at);
    const int code = ReadIniWindowNumber(ini, kZoomKey, 0);
    // A zoom code of 0 means fit, as written by rememberState.
    if (code == 0) {
        fitting_ = true;
    } else {
        fitting_ = false;
        zoom_ = Zoom::fromCode(code);
    }
}

void PictureWindow::rememberState() {
    // In full screen the normal geometry is stored, so a restore does not bring back the
    // full-screen size.
    const QRect g = isFullScreen() ? normalGeometry() : geometry();
    const QPoint at = isFullScreen() ? normalGeometry().topLeft() : pos();
    studio_.guarded([&] {
        const std::string ini = studio_.settingsFileForWriting();
        WriteIniWindowNumber(ini, kLeftKey, at.x());
        WriteIniWindowNumber(ini, kTopKey, at.y());
        WriteIniWindowNumber(ini, kWidthKey, g.width());
        WriteIniWindowNumber(ini, kHeightKey, g.height());
        WriteIniWindowNumber(ini, kZoomKey, fitting_ ? 0 : zoom_.code());
    });
}

}  // namespace quill
