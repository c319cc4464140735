#pragma once
// Picture > Size, scale and limit...: the controls that the settings file carries and every
// run uses, but that the window's columns never show: the picture's width and height, the
// start and end scale with their lock, the start and end limit and the end grain. Each
// widget is a view of its control in the widget binding, and what the user does to it goes
// through the panel, so its rules, handlers and value label are the control's own; each
// change is one undo step, and a new size gives a fresh white picture of that size.
#include <QDialog>
#include <functional>
#include <vector>

namespace quill {

class Control;
class ListControl;
class Studio;
class UndoWiring;
class WidgetBinding;

class PictureDialog : public QDialog {
    Q_OBJECT
public:
    // Asked before a size change wipes a picture that is not white; true to go on.
    using AskFirst = std::function<bool(const QString& title, const QString& question)>;

    PictureDialog(Studio& studio, WidgetBinding& binding, UndoWiring& undo, AskFirst askFirst,
                  QWidget* parent);
    // Every widget from its control.
    void syncFromPanel();

private:
    bool mayWipePicture(const ListControl* changed, int index);

    Studio& studio_;
    WidgetBinding& binding_;
    UndoWiring& undo_;
    AskFirst askFirst_;
    std::vector<Control*> shown_;  // the controls this dialog shows, each once
};

}  // namespace quill
