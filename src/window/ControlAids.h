#pragma once
// What helps the user on top of the window's controls: a tooltip on every control, a colour
// dialog behind each colour swatch, a red frame on a number field whose text is not a
// number, the overlay over the picture, and undo/redo of the user's changes.
#include <QObject>
#include <QString>
#include <functional>

#include "studio/UndoStack.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QWidget;

namespace quill {

class Control;
class ImageView;
class PathOverlay;
class Studio;
class WidgetBinding;

class ControlAids : public QObject {
    Q_OBJECT
public:
    ControlAids(Studio& studio, WidgetBinding& binding, QWidget& root, ImageView* view);
    ~ControlAids() override;

    PathOverlay* overlay() const { return overlay_; }
    UndoStack& undoStack() { return stack_; }

    // Edit menu and keys.
    void undo();
    void redo();
    // Wraps a change made from the window (a menu command, a dialog) as one undo step;
    // false when the change failed (its message was shown).
    bool recordStep(const QString& what, const std::function<void()>& change);
    // Opens the colour dialog of a swatch ("start" or "End") and sets the three bars.
    void pickColour(const QString& which);

    // The menu entries: Edit > Undo, Redo, Reset style to defaults; View > Show path and
    // endpoints; Picture > Size, scale and limit...; File > Open example. They join the
    // bar's menus of those titles, which are made when the bar has none.
    void addMenus(QMenuBar& bar);
    // Edit > Reset style to defaults: asks first; one undo step.
    void resetStyle();
    // View > Show path and endpoints, remembered in the settings file.
    void setShowPath(bool on);
    // Picture > Size, scale and limit...
    void showPictureDialog();
    // Picture > Threads: 0 for every core, else that many; remembered in the settings file.
    void setRunThreads(int threads);
    // File > Open example: opens one by name; one undo step. False when it failed.
    bool openExample(const QString& name);
    // File > Open example's entries, from the examples folder as the studio finds it now.
    void fillExamples();
    // Asked before Reset and before a new size wipes a drawn picture (tests answer it); a
    // Yes/No question box by default.
    std::function<bool(const QString& question)> confirm;
    bool askFirst(const QString& title, const QString& question);

    struct Actions {
        QAction* undo = nullptr;
        QAction* redo = nullptr;
        QAction* resetStyle = nullptr;
        QAction* showPath = nullptr;
        QAction* pictureSize = nullptr;
        QMenu* examples = nullptr;
        QMenu* threads = nullptr;  // its actions carry their count as data (0: every core)
    };
    const Actions& actions() const { return actions_; }

    // Why the field's text is not a number; empty when it is.
    static const char* invalidProperty() { return "quilloraInvalid"; }

signals:
    // Undo or Redo became possible or impossible, or their step changed.
    void undoChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markField(Control& c, QWidget* w);
    void before(Control& c);
    void after(Control& c);
    void closeEdit();
    void connectSliders();
    void connectPicture(ImageView* view);
    void updateUndoActions();
    void afterUndoOrRedo();
    void showRefusedField();

    Studio& studio_;
    WidgetBinding& binding_;
    QWidget& root_;
    PathOverlay* overlay_ = nullptr;
    UndoStack stack_;
    Control* openEdit_ = nullptr;  // a field being typed into: its step closes when typing ends
    bool sliderOpen_ = false;
    bool mouseOpen_ = false;
    Actions actions_;
    class PictureDialog* pictureDialog_ = nullptr;
};

}  // namespace quill
