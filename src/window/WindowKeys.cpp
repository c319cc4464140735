#include "window/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quill {
namespace {

const QKeySequence kUndo(Qt::CTRL | Qt::Key_Z);
const QKeySequence kRedo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);

// The text field a widget types into: a line edit, or the one inside an editable list.
QLineEdit* fieldOf(QObject* o) {
    if (auto* field = qobject_cast<QLineEdit*>(o)) return field;
    if (auto* combo = qobject_cast<QComboBox*>(o)) return combo->lineEdit();
    return nullptr;
}

// Committed typing leaves the field's own history, so that from then on Ctrl+Z and
// Ctrl+Shift+Z are the window's Undo and Redo, which hold it as a step.
void forgetTyping(QLineEdit* field) {
    if (!field->isUndoAvailable() && !field->isRedoAvailable()) return;
    const QSignalBlocker quiet(field);
    const int cursor = field->cursorPosition();
    field->setText(field->text());  // setText clears the undo history
    field->setCursorPosition(cursor);
}

}  // namespace

WindowKeys::WindowKeys(QWidget& window) : window_(window) {
    for (QLineEdit* field : window_.findChildren<QLineEdit*>())
        connect(field, &QLineEdit::returnPressed, this, [field] { forgetTyping(field); });
    qApp->installEventFilter(this);
}

bool WindowKeys::isMenuShortcut(const QKeySequence& keys) const {
    for (const QAction* a : window_.actions())
        if (a->isEnabled() && a->shortcuts().contains(keys)) return true;
    return false;
}

bool WindowKeys::typingTakes(const QLineEdit& field, const QKeySequence& keys) {
    if (field.isReadOnly()) return false;
    return (keys == kUndo && field.isUndoAvailable()) || (keys == kRedo && field.isRedoAvailable());
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::FocusOut) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window_) return false;
    if (type == QEvent::FocusOut) {
        // Leaving the field commits its typing, as the window's undo step closes then; a
        // menu opening over it does not.
        if (auto* field = qobject_cast<QLineEdit*>(widget);
            field && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            forgetTyping(field);
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key of the number pad counts as the same key elsewhere.
    const QKeySequence keys(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    if (!isMenuShortcut(keys)) return false;
    if (const QLineEdit* field = fieldOf(widget); field && typingTakes(*field, keys)) return false;
    // Left unaccepted, the override lets the window's shortcut take the key.
    event->ignore();
    return true;
}

}  // namespace quill
