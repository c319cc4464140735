/*
 * Paints a finished plot onto any painter and wraps that in a widget that builds the plot off the
 * GUI thread. render keeps only the newest source and options; when no job is running, start hands
 * copies of them to QtConcurrent::run, which makes the plot, paints it into an image at device
 * pixels and returns the image, an error text and the shared plot. When that job ends, take either
 * drops its result and starts the newer request, or stores the three values and emits rendered.
 * paintEvent then shows either the note on white or the stored image.
 */
#include "window/PlotPreview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace quill {
namespace {

// Reads red from bits 16 to 23, green from bits 8 to 15 and blue from bits 0 to 7, ignoring any
// higher bits, so the colour is always opaque; e.g. 0x336699 gives 0x33, 0x66, 0x99.
QColor penColour(std::uint32_t packed) {
    return QColor(static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                  static_cast<int>(packed & 0xFF));
}

QPointF at(const PagePoint& p) {
    return {p.x, p.y};
}

}  // namespace

void paintPlot(QPainter& painter, const QRectF& target, const PlotResult& plot) {
    const double pageW = plot.page.width(), pageH = plot.page.height();
    // A zero or negative page side would make the scale infinite, and an empty target would make
    // it zero, so nothing is painted.
    if (pageW <= 0 || pageH <= 0 || target.isEmpty()) return;
    // The smaller ratio fits the whole page; e.g. a 210 x 297 page in a 420 x 420 target gives
    // min(2, 1.41) = 1.41, so the height fills the target and the width is centred.
    const double scale = std::min(target.width() / pageW, target.height() / pageH);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shifts by half the space left over on each axis; after scale() all drawing below is in page
    // units.
    painter.translate(target.center().x() - pageW * scale / 2, target.center().y() - pageH * scale / 2);
    painter.scale(scale, scale);
    const double hairline = 1 / scale;  // one screen pixel, in mm

    painter.fillRect(QRectF(0, 0, pageW, pageH), Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(200, 200, 200), hairline));
    const double m = plot.margin;
    // The frame is skipped when the margins leave no inner area.
    if (pageW > 2 * m && pageH > 2 * m) painter.drawRect(QRectF(m, m, pageW - 2 * m, pageH - 2 * m));

    for (const PlotLayer& layer : plot.layers) {
        // Widths are in page units, so a pen thinner than one screen pixel is widened to a
        // hairline and stays visible.
        QPen pen(penColour(layer.pen.colour), std::max(layer.pen.width, hairline), Qt::SolidLine,
                 Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        for (const Polyline& line : layer.lines) {
            if (line.points.empty()) continue;
            QPainterPath path(at(line.points.front()));
            for (std::size_t i = 1; i < line.points.size(); ++i) path.lineTo(at(line.points[i]));
            // closeSubpath adds the segment from the last point back to the first.
            if (line.closed) path.closeSubpath();
            painter.drawPath(path);
        }
    }
    // The moves in the air over the lines, so that they show where the pen goes next.
    for (const PlotLayer& layer : plot.layers) {
        QColor colour = penColour(layer.pen.colour);
        // The air moves are drawn after every layer's lines, in the layer's colour made
        // translucent, so lines under them still show.
        colour.setAlpha(160);
        QPen pen(colour, hairline, Qt::DashLine);
        painter.setPen(pen);
        for (const auto& [from, to] : penUpMoves(layer)) painter.drawLine(at(from), at(to));
    }
    // Undoes the translate, scale, pen and brush, so the caller's painter is left as it was.
    painter.restore();
}

QImage paintPlotImage(const PlotResult& plot, QSize size, QColor ground, double inset) {
    QImage image(size, QImage::Format_RGB32);
    // The ground fills the whole image first, so whatever lies outside the fitted page shows it.
    image.fill(ground);
    QPainter painter(&image);
    paintPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset), plot);
    return image;
}

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    // Tells Qt that paintEvent paints its own background, so Qt does not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, &PlotView::take);
}

void PlotView::render(std::optional<PlotSource> source, const PlotOptions& options) {
    next_ = std::move(source);
    nextOptions_ = options;
    // While a job runs, the request above has replaced any earlier waiting one, and again_ makes
    // take start it once the running job ends.
    if (watcher_.isRunning()) {
        again_ = true;
        return;
    }
    start();
}

void PlotView::start() {
    // An empty note over an earlier image keeps that picture on screen while the new one is made;
    // the drawing note appears only when there is nothing to show yet.
    note_ = image_.isNull() ? tr("Drawing the plotter preview...") : QString();
    std::optional<PlotSource> source = std::move(next_);
    // A moved-from optional still holds a value, so it is reset explicitly.
    next_.reset();
    const PlotOptions options = nextOptions_;
    // At the screen's device pixels, so that the lines are sharp on a dense screen.
    const double ratio = devicePixelRatioF();
    // E.g. a 400 x 300 widget at ratio 2 gives an 800 x 600 image, which setDevicePixelRatio below
    // paints back at 400 x 300 logical pixels.
    const QSize target = size() * ratio;
    const QString noRun = tr(kNoRunToPlot);
    watcher_.setFuture(
        QtConcurrent::run([source = std::move(source), options, target, ratio, noRun]() -> Outcome {
            if (!source) return {QImage(), noRun, nullptr};
            try {
                // The preview shows the lines, not the file: no recipe is needed.
                auto plot = std::make_shared<const PlotResult>(makePlot(*source, options, std::string()));
                QImage image = paintPlotImage(*plot, target, QColor(128, 128, 128), 8 * ratio);
                image.setDevicePixelRatio(ratio);
                return {image, QString(), plot};
            } catch (const std::exception& e) {
                // A failure from making or painting the plot becomes the note, with no image and
                // no plot.
                return {QImage(), QString::fromStdString(e.what()), nullptr};
            }
        }));
    update();
}

void PlotView::take() {
    const Outcome result = watcher_.result();
    // A result finished while a newer request waited is dropped unseen, so rendered is emitted
    // only for the newest request.
    if (again_) {
        again_ = false;
        start();
        return;
    }
    image_ = result.image;
    note_ = result.error;
    plot_ = result.plot;
    update();
    emit rendered();
}

void PlotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A non-empty note takes precedence over any image.
    if (image_.isNull() || !note_.isEmpty()) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, note_);
        return;
    }
    painter.drawImage(0, 0, image_);
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release inside the widget counts, so pressing and dragging off the view emits
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace quill
