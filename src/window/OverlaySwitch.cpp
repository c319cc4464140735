/*
 * Puts a PathOverlay on the image view and forwards the view's press, move and release signals to
 * it. It also keeps the show-path switch in step with the settings file. Right-button presses
 * start a stroke. A context request later flashes the endpoint the studio just wrote, read back
 * from the panel's edit fields.
 */
#include "window/OverlaySwitch.h"

#include "base/NumberText.h"
#include "settings/WindowOptions.h"
#include "studio/Studio.h"
#include "window/ImageView.h"
#include "window/PathOverlay.h"

namespace quill {
namespace {

constexpr const char* kShowPathKey = "showPathOverlay";

}  // namespace

OverlaySwitch::OverlaySwitch(Studio& studio, ImageView& view)
    : studio_(studio), overlay_(new PathOverlay(studio, &view)) {
    restoreShowPath();
    connect(&view, &ImageView::pressed, this, [this](MouseButtons held) {
        // Only presses with the right button held start a stroke; moves and releases are forwarded
        // regardless.
        if (held.right) overlay_->strokePressed(true);
    });
    connect(&view, &ImageView::moved, this, [this] { overlay_->strokeMoved(); });
    connect(&view, &ImageView::released, this, [this] { overlay_->strokeReleased(); });
    // After the studio has written the endpoint.
    connect(&view, &ImageView::contextRequested, this, &OverlaySwitch::flashEndpointSet,
            Qt::QueuedConnection);
}

bool OverlaySwitch::showPath() const {
    return overlay_->showPath();
}

void OverlaySwitch::restoreShowPath() {
    overlay_->setShowPath(ReadIniWindowOption(studio_.settingsPath(), kShowPathKey, false));
}

void OverlaySwitch::setShowPath(bool on) {
    overlay_->setShowPath(on);
    // The overlay and listeners change first; the file write runs inside studio_.guarded.
    emit showPathChanged(on);
    studio_.guarded([&] { WriteIniWindowOption(studio_.settingsFileForWriting(), kShowPathKey, on); });
}

// A right click set an endpoint: flash the one that was set.
void OverlaySwitch::flashEndpointSet() {
    ControlPanel& p = studio_.panel();
    // In Bezier mode no endpoint flashes.
    if (p.radio(rbSetBezier).checked()) return;
    const bool path = p.radio(rbSetPath).checked();
    // The picker has moved on to the other end; the one just set is the unticked one.
    const bool wasStart = !p.radio(path ? rbPathStart : rbRotateStart).checked();
    const EditName x = path ? (wasStart ? eXstart : eXend) : (wasStart ? editRotateXStart : editRotateXEnd);
    const EditName y = path ? (wasStart ? eYstart : eYend) : (wasStart ? editRotateYStart : editRotateYEnd);
    const char sep = studio_.host().decimalSeparator();
    const auto vx = parseNumber(p.edit(x).text(), sep);
    const auto vy = parseNumber(p.edit(y).text(), sep);
    // If either edit's text fails to parse with the host's decimal separator, nothing flashes.
    if (!vx || !vy) return;
    const QString label =
        path ? (wasStart ? tr("Path A") : tr("Path B")) : (wasStart ? tr("Rotate A") : tr("Rotate B"));
    // Panel values are turned into view coordinates by the overlay before flashing.
    overlay_->flash(overlay_->toView(*vx, *vy), label);
}

}  // namespace quill
