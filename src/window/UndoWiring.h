#pragma once
// Undo and redo of what the user changes: every change made through a widget is a step of
// the undo stack (a slider drag from press to release, a field's typing until Enter or
// leaving it, a right-button press on the picture until its release is handled), and so
// is a change made from the window (a menu command, a dialog) through recordStep.
#include <QObject>
#include <QString>
#include <functional>

#include "studio/UndoStack.h"
#include "window/WidgetBinding.h"

namespace quill {

class Control;
class ImageView;
class Studio;

class UndoWiring : public QObject, private WidgetBinding::Listener {
    Q_OBJECT
public:
    // Connect it to the picture before the window's own handlers, so that a step opens
    // before the studio handles a press.
    UndoWiring(Studio& studio, WidgetBinding& binding, ImageView* view);
    ~UndoWiring() override;

    UndoStack& undoStack() { return stack_; }
    // Edit > Undo and Redo.
    void undo();
    void redo();
    // Wraps a change made from the window (a menu command, a dialog) as one undo step;
    // false when the change failed (its message was shown).
    bool recordStep(const QString& what, const std::function<void()>& change);

signals:
    // Undo or Redo became possible or impossible, or their step changed.
    void undoChanged();

private:
    void beforeUserChange(Control& c) override;
    void afterUserChange(Control& c) override;
    void closeEdit();
    void connectSliders();
    void connectPicture(ImageView* view);
    void afterUndoOrRedo();

    Studio& studio_;
    WidgetBinding& binding_;
    UndoStack stack_;
    Control* openEdit_ = nullptr;  // a field being typed into: its step closes when typing ends
    bool sliderOpen_ = false;
    bool mouseOpen_ = false;
};

}  // namespace quill
