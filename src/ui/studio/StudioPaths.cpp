/*
 * Defines the path handlers of Studio: path selection, the Bezier setup, the Hypotrochoid, Circle,
 * Lissajous and Epitrochoid makers, loading a path from a file, the picture's mouse and
 * context-menu events, and the path and rotation resets. Every body only throws std::logic_error
 * with the same message. Any of these calls therefore ends in that exception, and a caller gets
 * control back only if it catches it.
 */
#include <stdexcept>

#include "ui/studio/Studio.h"

// Placeholder while this part of the Studio is being built; replaced by the real handlers.
namespace quill {
void Studio::SetUpBezier() { throw std::logic_error("not built yet"); }
void Studio::comboPathSelecterChange() { throw std::logic_error("not built yet"); }
void Studio::btnPathMakeHypotrochoidClick() { throw std::logic_error("not built yet"); }
void Studio::btnPathMakeCircleClick() { throw std::logic_error("not built yet"); }
void Studio::btnPathMakeLissajousClick() { throw std::logic_error("not built yet"); }
void Studio::btnMakePathEpitrochoidClick() { throw std::logic_error("not built yet"); }
void Studio::displayPathCreation(double, double) { throw std::logic_error("not built yet"); }
void Studio::btnLoadPathFromFileClick() { throw std::logic_error("not built yet"); }
void Studio::Image1MouseDown(MouseButtons) { throw std::logic_error("not built yet"); }
void Studio::Image1MouseMove(MouseButtons) { throw std::logic_error("not built yet"); }
void Studio::Image1MouseUp() { throw std::logic_error("not built yet"); }
void Studio::Image1ContextPopup() { throw std::logic_error("not built yet"); }
void Studio::btnResetPathClick() { throw std::logic_error("not built yet"); }
void Studio::btnResetRotateClick() { throw std::logic_error("not built yet"); }
}  // namespace quill
