#pragma once
// What is drawn over the picture and never into it (the path and endpoints, and any later
// preview), as hooks that each view calls with its painter and its own placing of the
// picture: the small view and the picture window then show every overlay at the same
// picture points.
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <vector>

class QPainter;

namespace quill {

// Picture pixels (from the bitmap's top-left corner, fractional) to a widget's coordinates.
struct PictureToWidget {
    double scale = 1;  // widget units per picture pixel
    QPointF offset;    // where the picture's top-left corner lies
    QPointF map(QPointF picture) const { return offset + picture * scale; }
    QRectF map(const QRectF& picture) const { return {map(picture.topLeft()), picture.size() * scale}; }
    QPointF unmap(QPointF widget) const { return (widget - offset) / scale; }
};

// Paints one overlay; area is the part of the widget the picture is shown in (labels keep
// inside it).
using OverlayPainter = std::function<void(QPainter&, const PictureToWidget&, const QRectF& area)>;

class PictureOverlays : public QObject {
    Q_OBJECT
public:
    // Hooks paint in the order added, each with the painter as the one before left it.
    void add(OverlayPainter painter) { painters_.push_back(std::move(painter)); }
    void paint(QPainter& painter, const PictureToWidget& mapping, const QRectF& area) const;

signals:
    // Something an overlay shows has changed: the views that show it repaint.
    void changed();

private:
    std::vector<OverlayPainter> painters_;
};

}  // namespace quill
