#pragma once
// Every menu shortcut is the window's wherever the focus is: a text field would otherwise
// take Ctrl+E as "end of line" and Ctrl+Z as its own undo, and the user would type on into
// it. One exception: Ctrl+Z and Ctrl+Shift+Z in a text field holding typing not yet
// committed (Enter or leaving the field commits it) undo and redo that typing.
#include <QObject>

class QKeySequence;
class QLineEdit;
class QWidget;

namespace quill {

class WindowKeys : public QObject {
    Q_OBJECT
public:
    // Watches the application's events for this window's widgets; the window owns it.
    explicit WindowKeys(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An enabled action of the window bound to these keys.
    bool isMenuShortcut(const QKeySequence& keys) const;
    // Whether the field's own undo or redo takes these keys: only its uncommitted typing.
    static bool typingTakes(const QLineEdit& field, const QKeySequence& keys);

    QWidget& window_;
};

}  // namespace quill
