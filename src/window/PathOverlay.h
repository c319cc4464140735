#pragma once
// Drawn over the picture, never into it: the path (the smoothed curve), the path endpoints A
// and B and the rotation endpoints, each marked and labelled, while "Show path and
// endpoints" is on; a freehand right-button stroke while it is drawn, whatever that
// setting; the smoothed path for a moment after the stroke; a brief flash on an endpoint
// set by a right click. A transparent sibling of the view: the mouse passes through it.
#include <QElapsedTimer>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "panel/ControlNames.h"

namespace quill {

class Studio;

class PathOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFlashMs = 900;
    static constexpr int kSmoothedMs = 1500;

    PathOverlay(Studio& studio, QWidget* view);

    bool showPath() const { return showPath_; }
    void setShowPath(bool on);
    // The right button went down, moved or came up over the view.
    void strokePressed(bool right);
    void strokeMoved();
    void strokeReleased();
    // Flash the mark of an endpoint just set (view pixels).
    void flash(QPointF at, const QString& label);

    // What is drawn now (tests).
    bool strokeShown() const { return stroking_; }
    bool flashing() const { return flashClock_.isValid() && flashClock_.elapsed() < kFlashMs; }
    bool smoothedShown() const;
    // Plane point to view pixels where a run at the start scale draws it: through the
    // picture's own mapping, then as the view shows the picture.
    QPointF toView(double x, double y) const;
    // Plane point to view pixels as right clicks map the view (a square from -S0 to S0):
    // the stroke being drawn follows the hand.
    QPointF pointerView(double x, double y) const;
    // The labels' boxes, one per mark (sizes in the same order): beside their marks, never
    // over one another, inside the area.
    static std::vector<QRectF> placeLabels(const std::vector<QPointF>& marks,
                                           const std::vector<QSizeF>& sizes, const QRectF& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double startScale() const;
    bool endpoint(EditName xField, EditName yField, QPointF& at) const;
    void paintPath(class QPainter& p, bool smoothed) const;
    void paintMark(class QPainter& p, QPointF at, const QRectF& labelBox, const QString& label, QColor colour,
                   bool round) const;
    // Says once in the status line when the marks and right clicks map the view differently.
    void noteMappings();

    Studio& studio_;
    bool showPath_ = false;
    bool stroking_ = false;
    QElapsedTimer flashClock_;
    QElapsedTimer smoothedClock_;
    QPointF flashAt_;
    QString flashLabel_;
    std::string mappingNoted_;  // the note last given while the overlay was on
    QTimer tick_;
};

}  // namespace quill
