#pragma once
// Picture > Size, scale and limit...: the controls that the settings file carries and every
// run uses, but that the window's columns never show: the picture's width and height, the
// start and end scale with their lock, the start and end limit and the end grain. Each
// widget is bound to its control through the panel, so its rules, handlers and value label
// are the control's own; a new size gives a fresh white picture of that size.
#include <QDialog>
#include <functional>
#include <vector>

namespace quill {

class ControlAids;
class ListControl;
class Studio;

class PictureDialog : public QDialog {
    Q_OBJECT
public:
    PictureDialog(Studio& studio, ControlAids& aids, QWidget* parent);
    // Every widget from its control (after an undo, say).
    void syncFromPanel();

private:
    // Asks before a size change wipes a picture that is not white; true to go on.
    bool mayWipePicture(const ListControl* changed, int index);

    Studio& studio_;
    ControlAids& aids_;
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace quill
