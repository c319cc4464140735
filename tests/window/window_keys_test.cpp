// Every menu shortcut is the window's wherever the focus is; only Ctrl+Z and Ctrl+Shift+Z
// in a text field with typing not yet committed belong to the field.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "window/MainActions.h"
#include "window/UndoWiring.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// Where the focus goes, and the tab that shows it.
struct Focus {
    const char* name;
    const char* kind;
    int tab;
};
constexpr Focus kFocus[] = {
    {"eXstart", "text field", 3},
    {"comboPathSelecter", "list that takes typing", 5},
    {"comboStyleSelector", "list", 0},
    {"tbBezierMouse", "slider", 3},
};

// A widget that claims every key for itself, as a line edit claims Ctrl+E ("end of line") on
// an X11 desktop. The offscreen platform binds fewer keys to a line edit than a desktop does,
// so the test makes every focused widget as grasping as the most grasping platform.
class ClaimsEveryKey : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) event->accept();
        return false;
    }
};

void showTab(TestWindow& w, int tab) {
    w.panel().list("TabControl1").choose(tab);
    w.form.studio().TabControl1Change();
}

QAction* actionFor(TestWindow& w, const QKeySequence& keys) {
    for (QAction* a : w.form.actions())
        if (a->shortcuts().contains(keys)) return a;
    return nullptr;
}

void focusOn(TestWindow& w, QWidget* target) {
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    target->setFocus();
    QVERIFY(target->hasFocus());
}

void press(QWidget* target, const QKeySequence& keys) {
    const QKeyCombination k = keys[0];
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
}

}  // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    // Each shortcut of the window's commands, from each kind of widget.
    void everyMenuShortcutWorksWhereverTheFocusIs_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("focus");
        TestWindow w;
        QList<QKeySequence> seen;
        for (const QAction* a : w.form.actions())
            for (const QKeySequence& keys : a->shortcuts()) {
                if (seen.contains(keys)) continue;
                seen << keys;
                for (int f = 0; f < int(std::size(kFocus)); ++f)
                    QTest::newRow(qPrintable(keys.toString() + QStringLiteral(" in a ") +
                                             QLatin1String(kFocus[f].kind)))
                        << keys << f;
            }
        QVERIFY(seen.size() >= 11);
    }
    void everyMenuShortcutWorksWhereverTheFocusIs() {
        QFETCH(QKeySequence, keys);
        QFETCH(int, focus);
        TestWindow w;
        w.panel().trackBar("tbSteps").setPosition(3);  // F5 draws a short run
        QAction* action = actionFor(w, keys);
        QVERIFY(action);
        // Undo and Redo need a step to take back or do again.
        const MainActions& actions = w.form.mainActions();
        if (action == actions.undo || action == actions.redo) w.widget<QSlider>("tbGrainStart")->setValue(77);
        if (action == actions.redo) w.form.undoWiring().undo();
        QVERIFY(action->isEnabled());
        showTab(w, kFocus[focus].tab);
        auto* target = w.widget<QWidget>(kFocus[focus].name);
        focusOn(w, target);
        const auto* field = qobject_cast<QLineEdit*>(target);
        const QString text = field ? field->text() : QString();
        ClaimsEveryKey claims;
        target->installEventFilter(&claims);
        QSignalSpy fired(action, &QAction::triggered);
        press(target, keys);
        QCOMPARE(fired.count(), 1);
        if (field) QCOMPARE(field->text(), text);
    }

    // Typing in a field is undone and redone in the field until it is committed (Enter or
    // leaving the field); from then on the keys are the window's Undo and Redo again.
    void undoKeysTakeUncommittedTypingFirst() {
        TestWindow w;
        showTab(w, 3);
        auto* bar = w.widget<QSlider>("tbBezierMouse");
        const int bar0 = bar->value();
        bar->setValue(bar0 + 10);
        auto* field = w.widget<QLineEdit>("eXstart");
        const QString text0 = field->text();
        focusOn(w, field);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("1.25"));
        QCOMPARE(field->text(), QStringLiteral("1.25"));
        QSignalSpy undone(w.form.mainActions().undo, &QAction::triggered);
        QSignalSpy redone(w.form.mainActions().redo, &QAction::triggered);
        const QKeySequence undo(Qt::CTRL | Qt::Key_Z);
        const QKeySequence redo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        for (int i = 0; i < 10 && field->isUndoAvailable(); ++i) press(field, undo);
        QCOMPARE(field->text(), text0);
        for (int i = 0; i < 10 && field->isRedoAvailable(); ++i) press(field, redo);
        QCOMPARE(field->text(), QStringLiteral("1.25"));
        QCOMPARE(undone.count(), 0);
        QCOMPARE(redone.count(), 0);
        QCOMPARE(bar->value(), bar0 + 10);
        QCOMPARE(w.panel().edit("eXstart").text(), std::string("1.25"));

        // Committed, the typing is the window's step.
        QTest::keyClick(field, Qt::Key_Return);
        press(field, undo);
        QCOMPARE(undone.count(), 1);
        QCOMPARE(field->text(), text0);
        QCOMPARE(bar->value(), bar0 + 10);
        press(field, undo);
        QCOMPARE(bar->value(), bar0);
        press(field, redo);
        QCOMPARE(redone.count(), 1);
        QCOMPARE(bar->value(), bar0 + 10);

        // Typing committed by leaving the field is the window's too.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("7"));
        bar->setFocus();
        QVERIFY(!field->isUndoAvailable());
        focusOn(w, field);
        press(field, undo);
        QCOMPARE(undone.count(), 3);
        QCOMPARE(field->text(), text0);
    }
};

static RegisterTest<WindowKeysTest> registered;

}  // namespace quill::test

#include "window_keys_test.moc"
