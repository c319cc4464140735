/*
 * Runs each overlay hook in the order added, saving the painter before each and restoring it
 * after.
 */
#include "window/PictureOverlays.h"

#include <QPainter>

namespace quill {

void PictureOverlays::paint(QPainter& painter, const PictureToWidget& mapping, const QRectF& area) const {
    for (const OverlayPainter& p : painters_) {
        painter.save();
        p(painter, mapping, area);
        painter.restore();
    }
}

}  // namespace quill
