// Undo and redo: by key and menu, over the widgets (a drag is one step), and Reset style to
// defaults as one step after asking.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "window/MainActions.h"
#include "window/UndoWiring.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// Sets the tab list in the model and calls the change handler directly, switching tabs without a
// mouse click.
void showTab(TestWindow& w, int tab) {
    w.panel().list("TabControl1").choose(tab);
    w.form.studio().TabControl1Change();
}

}  // namespace

class WindowUndoTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoByKey() {
        TestWindow w;
        const MainActions& m = w.form.mainActions();
        QVERIFY(!m.undo->isEnabled());
        QCOMPARE(m.undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(m.redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        auto* steps = w.widget<QSlider>("tbSteps");
        const int before = steps->value();
        steps->setValue(before + 7);
        QVERIFY(m.undo->isEnabled());
        QVERIFY(m.undo->text().contains(QLatin1String("Steps")));
        // Key shortcuts only reach the form's actions once the window is active, so the test waits
        // for that before sending Ctrl+Z.
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QTest::keyClick(&w.form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(steps->value(), before);
        QVERIFY(m.redo->isEnabled());
        QTest::keyClick(&w.form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(steps->value(), before + 7);
    }

    void resetAsksFirst() {
        TestWindow w;
        const MainActions& m = w.form.mainActions();
        const int steps0 = w.panel().trackBar("tbSteps").position();
        w.panel().trackBar("tbSteps").setPosition(steps0 + 20);
        w.panel().trackBar("tbStartMaxRed").setPosition(7);
        QString asked;
        // The confirm hook records the question and refuses first. The reset must then change
        // nothing, leaving steps at steps0 + 20.
        w.form.confirm = [&](const QString& q) {
            asked = q;
            return false;
        };
        m.resetStyle->trigger();
        QVERIFY(asked.contains(QLatin1String("sine")));
        QCOMPARE(w.panel().trackBar("tbSteps").position(), steps0 + 20);
        w.form.confirm = [](const QString&) { return true; };
        m.resetStyle->trigger();
        QCOMPARE(w.panel().trackBar("tbSteps").position(), steps0);
        QCOMPARE(w.widget<QSlider>("tbSteps")->value(), steps0);
        QVERIFY(w.panel().trackBar("tbStartMaxRed").position() != 7);
        // A single undo brings back both the steps bar and the red bar, so the whole reset was one
        // step.
        m.undo->trigger();
        QCOMPARE(w.panel().trackBar("tbSteps").position(), steps0 + 20);
        QCOMPARE(w.panel().trackBar("tbStartMaxRed").position(), 7);
    }

    void undoRedoOverWidgets() {
        TestWindow w;
        showTab(w, 2);
        auto* start = w.widget<QSlider>("tbStartRadius");
        auto* end = w.widget<QSlider>("tbEndRadius");
        const int start0 = start->value(), end0 = end->value();
        // A drag is one step.
        start->setSliderDown(true);
        for (int v : {60, 70, 90}) start->setValue(v);
        start->setSliderDown(false);
        QCOMPARE(w.widget<QLabel>("labelStartRadius")->text(), QStringLiteral("0.90"));
        // The lock box copies start onto end; then the pair moves together.
        auto* lock = w.widget<QAbstractButton>("cbRadius");
        QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(lock->width() / 2, lock->height() / 2));
        QCOMPARE(end->value(), 90);
        // With the lock on, the end follows the start to 120 in the same step.
        start->setValue(120);
        QCOMPARE(end->value(), 120);
        // A list choice.
        showTab(w, 1);
        auto* step = w.widget<QComboBox>("cbStepColorMultiplier");
        step->setCurrentIndex(9);
        // activated is emitted by hand, since setCurrentIndex alone does not emit it.
        emit step->activated(9);
        QCOMPARE(w.panel().stepColorMultiplier, 9);

        // The four undos unwind, in order: the list choice back to 1, the move to 120, the lock
        // and the end's copy, and the drag back to its start. canUndo then being false proves
        // there were exactly four steps.
        UndoWiring& undo = w.form.undoWiring();
        undo.undo();
        QCOMPARE(w.panel().stepColorMultiplier, 1);
        QCOMPARE(step->currentIndex(), 1);
        undo.undo();
        QCOMPARE(start->value(), 90);
        QCOMPARE(end->value(), 90);
        undo.undo();
        QVERIFY(!w.widget<QAbstractButton>("cbRadius")->isChecked());
        QCOMPARE(end->value(), end0);
        undo.undo();
        QCOMPARE(start->value(), start0);
        QCOMPARE(w.widget<QLabel>("labelStartRadius")->text(), QStringLiteral("0.50"));
        QVERIFY(!undo.undoStack().canUndo());

        // Two redos replay the drag and the lock, leaving both bars at 90 and the box checked.
        undo.redo();
        undo.redo();
        QCOMPARE(start->value(), 90);
        QCOMPARE(end->value(), 90);
        QVERIFY(w.widget<QAbstractButton>("cbRadius")->isChecked());
    }
};

static RegisterTest<WindowUndoTest> registered;

}  // namespace quill::test

#include "window_undo_test.moc"
