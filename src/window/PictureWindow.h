#pragma once
// View > Picture window: the picture in a second, resizable window, at whole zoom ratios and
// at device pixels. At one to one and above each picture pixel is a crisp square of n x n
// device pixels, painted from the bitmap itself; below it each device pixel is the exact mean
// of the k x k picture pixels it covers (AveragedLevel, kept per ratio and brought up to date
// from the changed rows and pixels, as the small view does). It follows every show of the picture, draws the
// overlays through the same hooks as the small view, shows the vector preview when the main window does, and
// turns the mouse into the small view's events at the small view's pixel that shows the same picture point,
// so both views act alike.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QImage>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/ZoomLevels.h"
#include "output/Svg.h"
#include "studio/Studio.h"
#include "window/PictureOverlays.h"

class QPainter;

namespace quill {

struct PlotResult;

class PictureWindow : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kViewSide = 600;  // the small view's side, whose pixels the mouse speaks

    PictureWindow(Studio& studio, const PictureOverlays& overlays, QWidget* parent = nullptr);
    ~PictureWindow() override;

    // The host's show of the picture, with the bitmap's note of changed pixels (or null).
    void showPicture(const Bitmap& bitmap, const BitmapChanges* changes, int firstRow, int lastRow);

    Zoom zoom() const { return zoom_; }
    // Fitting: the zoom follows the window's size (0, or the window's first opening).
    bool fitting() const { return fitting_; }
    // Sets the zoom keeping the picture point under `anchor` (viewport coordinates) where it
    // is; without an anchor, the point at the middle of the viewport.
    void setZoom(Zoom z, std::optional<QPointF> anchor = std::nullopt);
    void zoomIn(std::optional<QPointF> anchor = std::nullopt);
    void zoomOut(std::optional<QPointF> anchor = std::nullopt);
    void fit();
    // Scrolls by device pixels.
    void panBy(int dx, int dy);
    // Picture pixels to viewport coordinates, as painted now.
    PictureToWidget mapping() const;
    // The small view's pixel that shows the picture point under a viewport point.
    std::pair<int, int> smallViewPixel(QPointF viewportPoint) const;
    // The pointer as the small view's pixel, while it is over this window's picture.
    std::optional<std::pair<int, int>> pointerInSmallView() const;

    // The vector preview in place of the picture, as the small view shows it.
    void setVectorShown(bool on);
    bool vectorShown() const { return vectorShown_; }
    void setVectorDocument(const kSVG& document, const SvgWriteOptions& options);
    bool vectorBusy() const { return vectorWatcher_.isRunning() || vectorPending_.isActive(); }

    // The plotter preview in place of the picture: the plot's page fitted to the window, drawn
    // anew at the window's device pixels on a worker; until that is done, the small view's
    // page scaled. Without a plot, the note.
    void setPlotShown(bool on);
    bool plotShown() const { return plotShown_; }
    void setPlot(std::shared_ptr<const PlotResult> plot, const QImage& page, const QString& note);
    // The page at the window's present device size is still to be drawn.
    bool plotBusy() const { return plotWatcher_.isRunning() || plotWanted(); }

    // F11: full screen, or back.
    void toggleFullScreen();
    // Size, place and zoom from the settings file's [start] (the first opening), and back.
    void restoreState();
    void rememberState();

signals:
    // As the small view's: its handlers run on them.
    void pressed(quill::MouseButtons held);
    void moved(quill::MouseButtons held);
    void released();
    void clicked();
    void contextRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double ratio() const;
    QSize deviceViewport() const;
    // The device position of the picture's top-left corner in the viewport.
    QPoint deviceOrigin() const;
    void updateScrollBars();
    void requestPaint();
    AveragedLevel& level(int k);
    QRectF visiblePicture() const;
    void requestVector();
    void startVector();
    bool plotSharpCurrent() const;
    bool plotWanted() const;
    void requestPlotPage();
    void paintPlotPage(QPainter& p);

    Studio& studio_;
    const PictureOverlays& overlays_;
    const Bitmap* bitmap_ = nullptr;
    // The levels by ratio, each with the paint it last served (the least recent goes first).
    std::map<int, std::pair<std::unique_ptr<AveragedLevel>, long long>> levels_;
    long long paints_ = 0;
    Zoom zoom_;
    bool fitting_ = true;
    bool restored_ = false;
    QElapsedTimer sincePaint_;
    QTimer pendingPaint_;
    // The mouse.
    bool pointerInside_ = false;
    bool leftDown_ = false;
    bool dragging_ = false;
    QPoint pressAt_;
    QPoint lastDrag_;
    // The vector preview: the document, and its picture of the part last shown.
    bool vectorShown_ = false;
    std::shared_ptr<const kSVG> document_;
    SvgWriteOptions options_;
    QImage vectorImage_;
    QRectF vectorPart_;  // the picture pixels vectorImage_ covers
    QRectF vectorAsked_;
    QFutureWatcher<QImage> vectorWatcher_;
    QTimer vectorPending_;
    // The plotter preview: the plot, the page as the plot view drew it, or what it says
    // instead; and the page drawn at the device size and ratio it was asked for.
    bool plotShown_ = false;
    std::shared_ptr<const PlotResult> plot_;
    QImage plotPage_;
    QString plotNote_;
    struct PlotPage {
        std::shared_ptr<const PlotResult> plot;
        QSize device;
        double ratio = 1;
        QImage image;
    };
    PlotPage plotSharp_;
    PlotPage plotAsked_;
    QFutureWatcher<QImage> plotWatcher_;
};

}  // namespace quill
