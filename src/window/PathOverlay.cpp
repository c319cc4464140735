/*
 * Draws, on a transparent widget laid over the view, the right-button stroke while it is held, the
 * smoothed curve, the labelled endpoint marks and a fading ring where an endpoint was just set.
 * The stroke calls and flash() only set flags and start clocks; paintEvent reads those flags, the
 * clocks and the panel's edit fields afresh on every paint. tick_ repaints every 60 ms while a
 * flash or the post-stroke curve is timed, and stops itself once both have run out. Endpoints go
 * through toView, and placeLabels sets their label boxes so that they do not overlap. noteMappings
 * runs on every paint and posts a status-line note only when its text changes.
 */
#include "window/PathOverlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/NumberText.h"
#include "engine/Canvas.h"
#include "geometry/Bezier.h"
#include "geometry/Curve.h"
#include "studio/OverlayNote.h"
#include "studio/Studio.h"

namespace quill {
namespace {

// pointerView maps the plane square from -S0 to S0 onto a square of this many view pixels on each
// side.
constexpr int kViewSide = 600;
// The smoothed curve is sampled at t = 0, 1/400, …, 1, which gives 401 points joined by straight
// segments.
constexpr int kCurveSamples = 400;
// The smoothed path is drawn in the first colour and the stroke in the second. Path ends get round
// marks and rotation ends get square marks.
const QColor kPathColour(200, 0, 120);
const QColor kStrokeColour(255, 110, 0);
const QColor kPathEndColour(0, 90, 220);
const QColor kRotateEndColour(0, 150, 60);

}  // namespace

// The track bar holds hundredths: a position of 250 gives a start scale of 2.5.
double PathOverlay::startScale() const {
    return studio_.panel().trackBar(tbStartScale).position() / 100.0;
}

// The parent is the view's own parent, so the overlay is a sibling covering the same rectangle.
// raise() stacks it above the view.
PathOverlay::PathOverlay(Studio& studio, QWidget* view) : QWidget(view->parentWidget()), studio_(studio) {
    setObjectName(QStringLiteral("pathOverlay"));
    setGeometry(view->geometry());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    raise();
    // While a flash or the smoothed path is on screen, redraw until it has gone.
    tick_.setInterval(60);
    connect(&tick_, &QTimer::timeout, this, [this] {
        update();
        // The check comes after update(), so the frame in which the flash or curve has just
        // expired is still painted, and that frame clears it.
        if (!flashing() && !smoothedShown()) tick_.stop();
    });
}

// Switching off clears the remembered note in noteMappings, so switching on again posts the note
// anew.
void PathOverlay::setShowPath(bool on) {
    showPath_ = on;
    noteMappings();
    update();
}

void PathOverlay::strokePressed(bool right) {
    // Only a right press, while no run is going and the Bezier radio is checked, starts a stroke;
    // otherwise move and release do nothing. The invalid clock ends any curve left on show from a
    // stroke before.
    stroking_ = right && !studio_.runState().running && studio_.panel().radio(rbSetBezier).checked();
    if (stroking_) smoothedClock_.invalidate();
    update();
}

void PathOverlay::strokeMoved() {
    if (stroking_) update();
}

void PathOverlay::strokeReleased() {
    if (!stroking_) return;
    stroking_ = false;
    // The smoothed curve stays for kSmoothedMs after release, even with showPath_ off; tick_ keeps
    // repainting until it goes.
    smoothedClock_.start();
    tick_.start();
    update();
}

// The point is in view pixels and is drawn as given; flashing() holds for kFlashMs after this
// call.
void PathOverlay::flash(QPointF at, const QString& label) {
    flashAt_ = at;
    flashLabel_ = label;
    flashClock_.start();
    tick_.start();
    update();
}

bool PathOverlay::smoothedShown() const {
    // A clock that was never started, or was invalidated by a press, counts as not shown.
    return smoothedClock_.isValid() && smoothedClock_.elapsed() < kSmoothedMs;
}

QPointF PathOverlay::toView(double x, double y) const {
    const Canvas& canvas = studio_.canvas();
    const ViewPoint v = planeToView(x, y, canvas.width(), canvas.height(), startScale());
    return {v.x, v.y};
}

QPointF PathOverlay::pointerView(double x, double y) const {
    const double s = startScale();
    // Example with s = 2: x = -2, 0, 2 gives 0, 300, 600; y = 2 gives 0 and y = -2 gives 600,
    // because plane y grows upward and view y grows downward.
    return {(x + s) * kViewSide / (2 * s), (s - y) * kViewSide / (2 * s)};
}

// The note is compared with the one last kept, so the status line is set once for each change. An
// empty note is kept but posts nothing, so an empty note followed by a mismatch posts again.
void PathOverlay::noteMappings() {
    if (!showPath_) {
        mappingNoted_.clear();
        return;
    }
    const Canvas& canvas = studio_.canvas();
    const std::string note =
        overlayMappingNote(canvas.width(), canvas.height(), studio_.panel().trackBar(tbStartScale).position(),
                           canvas.currentScale);
    if (note == mappingNoted_) return;
    mappingNoted_ = note;
    if (note.empty()) return;
    // Not from inside a paint: the status line repaints itself at once.
    QMetaObject::invokeMethod(
        this, [this, note] { studio_.panel().label(StatusBar1).setCaption(note); }, Qt::QueuedConnection);
}

// Labels are placed in the order of the marks, each against those already placed, so earlier marks
// win the better spots. Only as many boxes as the shorter vector are returned; free() wants the
// box inside the area and at least 1 pixel clear of the others.
std::vector<QRectF> PathOverlay::placeLabels(const std::vector<QPointF>& marks,
                                             const std::vector<QSizeF>& sizes, const QRectF& area) {
    std::vector<QRectF> placed;
    const auto free = [&](const QRectF& r) {
        if (!area.contains(r)) return false;
        for (const QRectF& taken : placed)
            if (r.adjusted(-1, -1, 1, 1).intersects(taken)) return false;
        return true;
    };
    for (std::size_t i = 0; i < marks.size() && i < sizes.size(); ++i) {
        const QPointF at = marks[i];
        const QSizeF size = sizes[i];
        // Right of the mark and a little above it; left of it where the right has no room;
        // pushed inside the area as a last resort.
        const double clampedX =
            std::clamp(at.x() + 8, area.left(), std::max(area.left(), area.right() - size.width()));
        // The box is raised by three quarters of its height plus 6, so the text sits just above
        // the mark's middle. The same guard covers labels taller than the area.
        const double top = std::clamp(at.y() - 6 - size.height() * 0.75, area.top(),
                                      std::max(area.top(), area.bottom() - size.height()));
        QRectF chosen(QPointF(clampedX, top), size);
        bool found = false;
        // Labels of marks on one spot go one under the other, or above where below is full.
        for (int step = 0; step < 64 && !found; ++step) {
            // The offsets run 0, -1, +1, -2, +2, … rows of height plus 2. For a height of 14 that
            // is 0, -16, +16, -32, +32, up to 32 rows either way.
            const double dy = (step % 2 == 0 ? 1 : -1) * ((step + 1) / 2) * (size.height() + 2);
            // At each offset the box is tried right of the mark, then left of it, then at the
            // clamped x.
            for (const double x : {at.x() + 8, at.x() - 8 - size.width(), clampedX}) {
                const QRectF r(QPointF(x, top + dy), size);
                if (free(r)) {
                    chosen = r;
                    found = true;
                    break;
                }
            }
        }
        // If no free spot turns up within 64 steps, the clamped first guess is kept even though it
        // overlaps.
        placed.push_back(chosen);
    }
    return placed;
}

// Returns false when either field fails to parse with the host's decimal separator, is infinite or
// NaN, or maps 1e6 pixels or more away. In any of these cases no mark is drawn; at is written even
// when the last check fails.
bool PathOverlay::endpoint(EditName xField, EditName yField, QPointF& at) const {
    const char sep = studio_.host().decimalSeparator();
    const auto x = parseNumber(studio_.panel().edit(xField).text(), sep);
    const auto y = parseNumber(studio_.panel().edit(yField).text(), sep);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return false;
    at = toView(*x, *y);
    return std::abs(at.x()) < 1e6 && std::abs(at.y()) < 1e6;
}

void PathOverlay::paintPath(QPainter& p, bool smoothed) const {
    const kCurve& curve = studio_.CurrentPath();
    QPainterPath line;
    if (smoothed) {
        const kBezier& b = studio_.PlainSmoother();
        if (curve.GetLength() == 0 || !b.IsReady()) return;
        for (int i = 0; i <= kCurveSamples; ++i) {
            const double t = double(i) / kCurveSamples;
            const QPointF at = toView(b.XAt(t), b.YAt(t));
            // A non-finite sample is skipped, and the line then joins its neighbours straight
            // across the gap.
            if (!std::isfinite(at.x()) || !std::isfinite(at.y())) continue;
            if (line.elementCount() == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
    } else {
        // The stroke uses the right-click mapping, not the picture's, so it lies under the pointer
        // as drawn.
        for (const kCoord& c : curve.Points) {
            const QPointF at = pointerView(c.X, c.Y);
            if (line.elementCount() == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
    }
    // A pale halo under the line keeps it readable on dark and light work alike.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setPen(QPen(smoothed ? kPathColour : kStrokeColour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
}

void PathOverlay::paintMark(QPainter& p, QPointF at, const QRectF& labelBox, const QString& label,
                            QColor colour, bool round) const {
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    const QRectF box(at.x() - 5, at.y() - 5, 10, 10);
    if (round)
        p.drawEllipse(box);
    else
        p.drawRect(box);
    p.setPen(QPen(colour, 1.6));
    if (round)
        p.drawEllipse(box);
    else
        p.drawRect(box);
    p.drawPoint(at);
    // The baseline is one ascent below the box top, so the text fills the box that placeLabels
    // sized for it. The white 3-pixel outline of the text path goes under the coloured text.
    const QPointF textAt(labelBox.left() + 1, labelBox.top() + QFontMetricsF(font()).ascent());
    QPainterPath text;
    text.addText(textAt, font(), label);
    p.setPen(QPen(QColor(255, 255, 255, 220), 3));
    p.drawPath(text);
    p.setPen(colour);
    p.drawText(textAt, label);
}

void PathOverlay::paintEvent(QPaintEvent*) {
    noteMappings();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // While a stroke is held it is drawn instead of the curve.
    if (stroking_)
        paintPath(p, false);
    else if (showPath_ || smoothedShown())
        paintPath(p, true);
    if (showPath_) {
        struct End {
            EditName x;
            EditName y;
            const char* label;
            bool path;
        };
        // This order is the order of placement, so the rotation labels get first choice of spot.
        static constexpr End kEnds[] = {
            {editRotateXStart, editRotateYStart, QT_TR_NOOP("Rotate A"), false},
            {editRotateXEnd, editRotateYEnd, QT_TR_NOOP("Rotate B"), false},
            {eXstart, eYstart, QT_TR_NOOP("Path A"), true},
            {eXend, eYend, QT_TR_NOOP("Path B"), true},
        };
        // Marks on the same spot (all four start at the origin in many recipes) keep their
        // labels apart and readable.
        const QFontMetricsF metrics(font());
        std::vector<const End*> shown;
        std::vector<QPointF> marks;
        std::vector<QSizeF> sizes;
        for (const End& e : kEnds) {
            QPointF at;
            if (!endpoint(e.x, e.y, at)) continue;
            shown.push_back(&e);
            marks.push_back(at);
            // The 3 extra pixels leave room for the 1-pixel text inset and the white outline.
            sizes.emplace_back(metrics.horizontalAdvance(tr(e.label)) + 3, metrics.height());
        }
        const std::vector<QRectF> boxes = placeLabels(marks, sizes, QRectF(rect()));
        for (std::size_t i = 0; i < shown.size(); ++i)
            paintMark(p, marks[i], boxes[i], tr(shown[i]->label),
                      shown[i]->path ? kPathEndColour : kRotateEndColour, shown[i]->path);
    }
    if (flashing()) {
        // A ring that widens and fades around the point just set.
        const double f = flashClock_.elapsed() / double(kFlashMs);
        QColor ring(255, 40, 0, int(255 * (1 - f)));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, 2.5));
        const double r = 6 + 14 * f;
        p.drawEllipse(flashAt_, r, r);
        // The inner ring keeps a radius of 3 while the outer one widens.
        p.drawEllipse(flashAt_, 3, 3);
        p.setPen(ring);
        p.drawText(flashAt_ + QPointF(10, 14), flashLabel_);
    }
}

}  // namespace quill
