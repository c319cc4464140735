/*
 * Paints the vector document with QPainter and shows it in a widget. paintDocument makes a white
 * image, sets the document-to-image transform and lets DocumentPainter draw every cell of every
 * band. VectorView keeps one worker at a time: render stores a copy of the newest document and
 * options, start hands them to QtConcurrent, and take either shows the result or, when requests
 * came meanwhile, drops it and starts again from the newest one.
 */
#include "window/VectorPreview.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "output/DocumentMapping.h"
#include "output/SvgTexts.h"

namespace quill {

namespace {

// Band k of bands 0..last: the value graded from start to end, as the writer grades it.
double graded(int start, int end, int divisor, int k, int last) {
    // With a single band (last 0) the division would be by zero; k 0 over last 1 gives the start
    // value. Example: start 20, end 80, divisor 100, band 1 of 0..3 gives 0.2 + 0.6 × 1/3 = 0.4.
    if (last <= 0) {
        k = 0;
        last = 1;
    }
    const long double s = static_cast<long double>(start) / divisor;
    const long double e = static_cast<long double>(end) / divisor;
    return static_cast<double>(s + (e - s) * k / last);
}

class DocumentPainter {
public:
    DocumentPainter(const kSVG& svg, const SvgWriteOptions& o, QPainter& painter)
        : svg_(svg), o_(o), painter_(painter), mapping_(svg.extent) {
        // Every third column starts a cell and every third row starts a band: 7 polygons give 2
        // bands, 12 points in the first polygon give 4 cells. The first polygon's count is used
        // for every row.
        columns_ = std::max(svg.polygons.front().GetCount(), 0);
        bands_ = (static_cast<int>(svg.polygons.size()) - 1) / 3;
        cells_ = columns_ / 3;
    }

    void paint() {
        const int last = bands_ - 1;
        // The closing band joins the last band's bottom row (3·last+3) back to row 0 and is drawn
        // first, so it lies beneath the rest. Its k equals its last, so it takes the end values;
        // with one band, last is 0 and closing becomes 1, still the end value.
        if (o_.close && bands_ > 0) {
            const int closing = std::max(last, 1);
            band(closing, closing, 3 * last + 3, 0, 3 * last, true);
        }
        // Bands go from last to first, so band 0 is painted over the others.
        for (int k = last; k >= 0; --k) band(k, last, 3 * k, 3 * k + 3, 3 * k, false);
    }

private:
    QPointF q(int row, int column) const {
        const kCoord p = pointOf(svg_, row, column);
        return {mapping_.x(p.X), mapping_.y(p.Y)};
    }

    void band(int k, int last, int top, int bottom, int colourRow, bool closing) {
        // Opacities as fractions, the width in document units.
        const double fill = graded(o_.fillOpacityStart, o_.fillOpacityEnd, 100, k, last);
        const double stroke = graded(o_.strokeOpacityStart, o_.strokeOpacityEnd, 100, k, last);
        const double width = graded(o_.strokeWidthStart, o_.strokeWidthEnd, 1000, k, last);
        for (int j = 0; j < cells_; ++j) {
            const int g = 3 * j;
            // The last cell wraps to column 0: with 12 columns, cell 3 runs from column 9 to
            // column 0.
            const int h = (g + 3) % columns_;
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);  // the document's fill-rule: evenodd
            if (!o_.bezier) {
                path.moveTo(q(top, g));
                path.lineTo(q(top, h));
                path.lineTo(q(bottom, h));
                path.lineTo(q(bottom, g));
                path.closeSubpath();
            } else if (closing) {
                path.moveTo(q(top, g));
                path.cubicTo(q(top, g + 1), q(top, g + 2), q(top, h));
                path.lineTo(q(bottom, h));
                path.cubicTo(q(bottom, g + 2), q(bottom, g + 1), q(bottom, g));
                path.lineTo(q(top, g));
            } else {
                // An ordinary band is a patch of rows a..a+3, where a+3 is also bottom: its sides
                // are curves down column h and back up column g, with the middle rows as control
                // points.
                const int a = top;
                path.moveTo(q(a, g));
                path.cubicTo(q(a, g + 1), q(a, g + 2), q(a, h));
                path.cubicTo(q(a + 1, h), q(a + 2, h), q(a + 3, h));
                path.cubicTo(q(a + 3, g + 2), q(a + 3, g + 1), q(a + 3, g));
                path.cubicTo(q(a + 2, g), q(a + 1, g), q(a, g));
            }
            // The closing band takes its colour from row 3·last, like the last band; every other
            // band uses its own top row.
            const VertexColor c = colorOf(svg_, colourRow, g);
            if (o_.fill) {
                QColor colour(c.red, c.green, c.blue);
                colour.setAlphaF(static_cast<float>(std::clamp(fill, 0.0, 1.0)));
                painter_.fillPath(path, colour);
            }
            if (o_.strokes && width > 0) {
                QColor colour(c.red, c.green, c.blue);
                colour.setAlphaF(static_cast<float>(std::clamp(stroke, 0.0, 1.0)));
                QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                pen.setMiterLimit(4);
                painter_.strokePath(path, pen);
            }
        }
    }

    const kSVG& svg_;
    const SvgWriteOptions& o_;
    QPainter& painter_;
    DocumentMapping mapping_;
    int columns_ = 0, bands_ = 0, cells_ = 0;
};

}  // namespace

QImage paintDocument(const kSVG& document, const SvgWriteOptions& options, QSize size) {
    const double side = std::min(size.width(), size.height());
    QTransform placing;
    // Fits the document's square into the shorter side and centres it: 800×600 gives side 600, a
    // shift of 100 on x and 0 on y.
    placing.translate((size.width() - side) / 2, (size.height() - side) / 2);
    placing.scale(side / DocumentMapping::kDocumentSize, side / DocumentMapping::kDocumentSize);
    return paintDocument(document, options, size, placing);
}

QImage paintDocument(const kSVG& document, const SvgWriteOptions& options, QSize size,
                     const QTransform& documentToImage) {
    if (document.polygons.size() < 2 || size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(documentToImage);
    DocumentPainter(document, options, painter).paint();
    return image;
}

VectorView::VectorView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&watcher_, &QFutureWatcher<QImage>::finished, this, &VectorView::take);
}

void VectorView::render(const kSVG& document, const SvgWriteOptions& options) {
    // The worker reads its own copy: the next run replaces the window's document.
    next_ = std::make_shared<const kSVG>(document);
    nextOptions_ = options;
    // While a worker runs, only the newest request is kept; take starts it when the running one
    // ends.
    if (watcher_.isRunning()) {
        again_ = true;
        return;
    }
    start();
}

void VectorView::start() {
    // The note shows only before a first picture; later redraws keep the old picture on screen
    // until the new one arrives.
    note_ = image_.isNull() ? tr("Drawing the vector preview...") : QString();
    auto doc = std::move(next_);
    const SvgWriteOptions o = nextOptions_;
    // Drawn at device pixels, so that it is as sharp as the screen allows.
    const double ratio = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * ratio).toSize();
    watcher_.setFuture(QtConcurrent::run([doc, o, target, ratio] {
        QImage image = paintDocument(*doc, o, target);
        image.setDevicePixelRatio(ratio);
        return image;
    }));
    update();
}

void VectorView::take() {
    const QImage result = watcher_.result();
    // A result superseded by a newer request is dropped unshown.
    if (again_) {
        again_ = false;
        start();
        return;
    }
    image_ = result;
    note_ = result.isNull() ? tr("There is no SVG drawing yet: it is made by a run of two steps or more.")
                            : QString();
    update();
    emit rendered();
}

void VectorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull() || !note_.isEmpty()) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, note_);
        return;
    }
    painter.drawImage(QPointF(0, 0), image_);
}

void VectorView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace quill
