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
    // Plane point to view pixels, as the right-button clicks map them the other way.
    QPointF toView(double x, double y) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool endpoint(const char* xField, const char* yField, QPointF& at) const;
    void paintPath(class QPainter& p, bool smoothed) const;
    void paintMark(class QPainter& p, QPointF at, QPointF textAt, const QString& label, QColor colour,
                   bool round) const;

    Studio& studio_;
    bool showPath_ = false;
    bool stroking_ = false;
    QElapsedTimer flashClock_;
    QElapsedTimer smoothedClock_;
    QPointF flashAt_;
    QString flashLabel_;
    QTimer tick_;
};

}  // namespace quill
