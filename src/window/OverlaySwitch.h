#pragma once
// The overlay over the picture and its switch: makes the overlay on the view, feeds it the
// right-button strokes and the endpoints set by right clicks, and switches "Show path and
// endpoints", remembered in the settings file.
#include <QObject>

namespace quill {

class ImageView;
class PathOverlay;
class Studio;

class OverlaySwitch : public QObject {
    Q_OBJECT
public:
    // Connect it to the picture before the window's own handlers, so that a stroke shows
    // from the press the studio handles. Starts as the settings file remembers it.
    OverlaySwitch(Studio& studio, ImageView& view);

    PathOverlay* overlay() const { return overlay_; }
    bool showPath() const;
    // View > Show path and endpoints, remembered in the settings file.
    void setShowPath(bool on);
    // Reads the remembered switch again (the settings file may have moved once the front end
    // looked for an installation), without writing it.
    void restoreShowPath();

signals:
    void showPathChanged(bool on);

private:
    void flashEndpointSet();

    Studio& studio_;
    PathOverlay* overlay_ = nullptr;
};

}  // namespace quill
