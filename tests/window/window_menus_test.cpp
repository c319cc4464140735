// The menu entries of the window's aids: undo and redo by key, reset after asking, the
// overlay switch remembered, the size, scale and limit dialog, an example opened.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>

#include "engine/Canvas.h"
#include "geometry/Curve.h"
#include "settings/WindowOptions.h"
#include "window/MainActions.h"
#include "window/OverlaySwitch.h"
#include "window/PathOverlay.h"
#include "window/TestRegistry.h"
#include "window/TestWindow.h"
#include "window/UndoWiring.h"

namespace quill::test {
namespace {

// Returns the form's action set by const reference, so each test reads the very QAction pointers
// the window wired up.
const MainActions& menus(TestWindow& w) {
    return w.form.mainActions();
}

}  // namespace

// Each slot builds its own TestWindow, so no test sees settings, undo history or files left by
// another.
class WindowMenusTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoByKey() {
        TestWindow w;
        const auto& m = menus(w);
        // A fresh window has nothing to take back, so undo starts disabled.
        QVERIFY(!m.undo->isEnabled());
        QCOMPARE(m.undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(m.redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        auto* steps = w.widget<QSlider>("tbSteps");
        const int before = steps->value();
        // Moving the slider through its setter is enough to record an undo step, whose text then
        // names Steps.
        steps->setValue(before + 7);
        QVERIFY(m.undo->isEnabled());
        QVERIFY(m.undo->text().contains(QLatin1String("Steps")));
        // Window shortcuts fire only in the active window, so the test activates the form and
        // waits before sending keys.
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QTest::keyClick(&w.form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(steps->value(), before);
        QVERIFY(m.redo->isEnabled());
        QTest::keyClick(&w.form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(steps->value(), before + 7);
    }

    // The confirm hook stands in for the question box; answering no must leave every value as it
    // was, and answering yes resets both bars as one undo step.
    void resetAsksFirst() {
        TestWindow w;
        const auto& m = menus(w);
        const int steps0 = w.panel().trackBar("tbSteps").position();
        w.panel().trackBar("tbSteps").setPosition(steps0 + 20);
        // Seven is a value that reset must change, which is checked by the inequality after the
        // reset.
        w.panel().trackBar("tbStartMaxRed").setPosition(7);
        QString asked;
        // The lambda captures the question by reference and answers no.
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
        // Only "not 7" is checked, because the value reset gives this bar is not asserted here.
        QVERIFY(w.panel().trackBar("tbStartMaxRed").position() != 7);
        // A single undo restores both bars, which shows that the reset was recorded as one step.
        m.undo->trigger();
        QCOMPARE(w.panel().trackBar("tbSteps").position(), steps0 + 20);
        QCOMPARE(w.panel().trackBar("tbStartMaxRed").position(), 7);
    }

    void showPathIsRemembered() {
        TestWindow w;
        const auto& m = menus(w);
        QVERIFY(!m.showPath->isChecked());
        // Triggering toggles the checkable action, turns the overlay on and writes the choice to
        // the settings file.
        m.showPath->trigger();
        QVERIFY(w.form.overlaySwitch().overlay()->showPath());
        const std::string ini = w.form.studio().settingsPath();
        QVERIFY(ReadIniWindowOption(ini, "showPathOverlay", false));
        // The next start in this folder opens with it on.
        RecordingHost host(w.folder.path());
        // A second window on the same folder reads the same settings file, and create() must run
        // before its actions are read.
        TForm1 again(host);
        again.create();
        QVERIFY(again.mainActions().showPath->isChecked());
        QVERIFY(again.overlaySwitch().overlay()->showPath());
    }

    void threadsAreRemembered() {
        TestWindow w;
        const auto& m = menus(w);
        QVERIFY(m.threads);
        // The choices are child actions named threads_N; threads_0 is the one checked by default,
        // with a stored setting of 0.
        auto* every = m.threads->findChild<QAction*>(QStringLiteral("threads_0"));
        auto* one = m.threads->findChild<QAction*>(QStringLiteral("threads_1"));
        QVERIFY(every && one);
        QVERIFY(every->isChecked());
        QCOMPARE(w.form.studio().runThreadsSetting(), 0);
        // The choices act as exclusive: picking one unchecks the other, and the count used for
        // runs becomes 1.
        one->trigger();
        QVERIFY(one->isChecked() && !every->isChecked());
        QCOMPARE(w.form.studio().runThreads(), 1);
        const std::string ini = w.form.studio().settingsPath();
        QCOMPARE(ReadIniWindowNumber(ini, "threads", -1), 1);
        // The next start in this folder draws on one thread; a count this machine does not
        // offer, written by hand, is kept and shown.
        {
            RecordingHost host(w.folder.path());
            TForm1 again(host);
            again.create();
            QCOMPARE(again.studio().runThreads(), 1);
        }
        WriteIniWindowNumber(ini, "threads", 999);
        RecordingHost host(w.folder.path());
        TForm1 again(host);
        again.create();
        // A count with no menu entry of its own gets an action named after it, checked, and the
        // run uses it unchanged.
        auto* odd = again.mainActions().threads->findChild<QAction*>(QStringLiteral("threads_999"));
        QVERIFY(odd && odd->isChecked());
        QCOMPARE(again.studio().runThreads(), 999);
    }

    void sizeDialogMakesAFreshPictureOfTheNewSize() {
        TestWindow w;
        menus(w).pictureSize->trigger();
        auto* dialog = w.form.findChild<QDialog*>(QStringLiteral("pictureDialog"));
        QVERIFY(dialog && dialog->isVisible());
        auto* width = dialog->findChild<QComboBox*>(QStringLiteral("dlg_cbImageWidth"));
        const int i800 = width->findText(QStringLiteral("800"));
        QVERIFY(i800 >= 0);
        // The test calls setCurrentIndex and then emits activated by hand, because Qt emits
        // activated only on user interaction and the handler follows that signal.
        width->setCurrentIndex(i800);
        emit width->activated(i800);
        // This is a reference to the canvas bitmap, so later reads see each resize, including the
        // one that undo brings back.
        const Bitmap& bitmap = w.form.studio().canvas().bitmap;
        QCOMPARE(bitmap.width, 800);
        QCOMPARE(bitmap.height, 600);
        bool white = true;
        // Every byte at 255 means a fresh white picture.
        for (std::uint8_t v : bitmap.pixels) white = white && v == 255;
        QVERIFY(white);
        // A bar of the dialog is the hidden control, with its value label.
        auto* scale = dialog->findChild<QSlider*>(QStringLiteral("dlg_tbStartScale"));
        scale->setValue(300);
        QCOMPARE(w.panel().trackBar("tbStartScale").position(), 300);
        // The label shows the bar's position divided by 100, so 300 reads as 3.00.
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dlg_labelStartScale"))->text(),
                 QStringLiteral("3.00"));
        // Each dialog change is its own undo step, taken back newest first: the scale goes back to
        // 200, then the width goes back to 600.
        menus(w).undo->trigger();
        QCOMPARE(scale->value(), 200);
        menus(w).undo->trigger();
        QCOMPARE(width->currentText(), QStringLiteral("600"));
        QCOMPARE(bitmap.width, 600);  // the picture follows the size taken back
    }

    // A drawn picture is not wiped by a new size without asking; a white one is not asked
    // about, and choosing the size it has changes nothing.
    void sizeDialogAsksBeforeWipingADrawing() {
        TestWindow w;
        Studio& s = w.form.studio();
        // Three steps make a quick drawing, so the canvas holds something other than white.
        w.panel().trackBar("tbSteps").setPosition(3);
        QVERIFY(s.guarded([&] { s.DrawOrStop(); }));
        const std::vector<std::uint8_t> drawn = s.canvas().bitmap.pixels;
        QStringList asked;
        bool answer = false;
        // The answer is captured by reference, so setting it later changes what the next question
        // gets.
        w.form.confirm = [&](const QString& q) {
            asked << q;
            return answer;
        };
        menus(w).pictureSize->trigger();
        auto* dialog = w.form.findChild<QDialog*>(QStringLiteral("pictureDialog"));
        auto* height = dialog->findChild<QComboBox*>(QStringLiteral("dlg_cbImageHeight"));
        const int i600 = height->findText(QStringLiteral("600"));
        const int i900 = height->findText(QStringLiteral("900"));
        // Choosing the height the picture already has neither asks nor touches the pixels.
        height->setCurrentIndex(i600);
        emit height->activated(i600);
        QVERIFY(asked.isEmpty());
        QVERIFY(s.canvas().bitmap.pixels == drawn);
        height->setCurrentIndex(i900);
        emit height->activated(i900);
        QCOMPARE(asked.size(), 1);
        // The question names the new size as width × height, 600 × 900.
        QVERIFY2(asked[0].contains(QStringLiteral("600 \u00d7 900")), qPrintable(asked[0]));
        QCOMPARE(s.canvas().bitmap.height, 600);
        QVERIFY(s.canvas().bitmap.pixels == drawn);
        // Saying no also puts the combo and the hidden list back to 600, so the dialog never shows
        // a size the picture does not have.
        QCOMPARE(height->currentText(), QStringLiteral("600"));
        QCOMPARE(w.panel().list("cbImageHeight").itemIndex(), i600);
        answer = true;
        height->setCurrentIndex(i900);
        emit height->activated(i900);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(s.canvas().bitmap.height, 900);
        // After a yes, the picture is remade at the new size and holds only white.
        QVERIFY(s.canvas().store.holdsOnly(255));
        // White now: the next size is not asked about.
        height->setCurrentIndex(i600);
        emit height->activated(i600);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(s.canvas().bitmap.height, 600);
    }

    // Installed, the examples lie in the data folder, known only once the program has looked
    // for its installation: File > Open example offers them all, enabled.
    void installedExamplesAreOffered() {
        InstalledWindow w;
        for (const char* name : {"alpha", "beta"}) {
            QFile ini(w.data + QStringLiteral("/examples/") + QLatin1String(name) + QStringLiteral(".ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // Both files are written before start(), because the examples folder is searched only
            // then.
            ini.write("[start]\nstyle=tan\n[tan]\nsteps=4\n");
        }
        w.start();
        QMenu* examples = w.form->mainActions().examples;
        QVERIFY(examples->isEnabled());
        QStringList offered;
        for (QAction* a : examples->actions()) offered << a->text();
        // The entries appear in the order alpha, then beta, named without the .ini extension.
        QCOMPARE(offered, (QStringList{"alpha", "beta"}));
        // menuLines gives each entry as its menu path joined by " > ".
        const QStringList lines = w.form->menuLines();
        QVERIFY(lines.contains(QStringLiteral("File > Open example > alpha")));
        QVERIFY(lines.contains(QStringLiteral("File > Open example > beta")));
        QVERIFY(lines.contains(QStringLiteral("File > Save")));
        // The second entry is beta, whose file sets the style to tan and the steps to 4.
        examples->actions().at(1)->trigger();
        QCOMPARE(w.form->studio().currentStyle(), std::string("tan"));
        QCOMPARE(w.form->studio().panel().trackBar("tbSteps").position(), 4);
    }

    void openExampleLoadsItAsOneStep() {
        TestWindow w;
        menus(w);
        QDir(w.folder.path()).mkdir(QStringLiteral("examples"));
        QFile ini(w.file(QStringLiteral("examples/knot.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[start]\nstyle=lissajous\n[lissajous]\nsteps=120\ngrainStart=150\npathBezier=1\npathStraight="
            "0\n");
        ini.close();
        QFile curve(w.file(QStringLiteral("examples/knot.curve")));
        QVERIFY(curve.open(QIODevice::WriteOnly));
        // The six numbers make the three points that GetLength reports below.
        curve.write("0\n0\n1\n1\n-1\n0.5\n");
        curve.close();

        QVERIFY(w.form.openExample(QStringLiteral("knot")));
        QCOMPARE(w.form.studio().currentStyle(), std::string("lissajous"));
        QCOMPARE(w.widget<QSlider>("tbSteps")->value(), 120);
        QCOMPARE(w.form.studio().CurrentPath().GetLength(), 3);
        // The user's lissajous settings, kept in the snapshot folder and named in the status line.
        const QStringList kept =
            QDir(w.file(QStringLiteral("quillora_before")))
                .entryList({QStringLiteral("*_lissajous_example_knot.ini")}, QDir::Files);
        // Exactly one snapshot of the user's own lissajous settings is written, named after the
        // style and the example.
        QCOMPARE(kept.size(), 1);
        QVERIFY(w.panel().label("StatusBar1").caption().find("quillora_before/" + kept[0].toStdString()) !=
                std::string::npos);
        // One undo brings back the style and the empty path from before, so opening the example
        // counts as one step.
        w.form.undoWiring().undo();
        QCOMPARE(w.form.studio().currentStyle(), std::string("sine"));
        QCOMPARE(w.form.studio().CurrentPath().GetLength(), 0);
        // For an example with no file, openExample returns false.
        QVERIFY(!w.form.openExample(QStringLiteral("nothing")));
    }

    void openedRecipeIsOneStep() {
        TestWindow w;
        Studio& s = w.form.studio();
        w.panel().trackBar("tbSteps").setPosition(5);
        const std::string png = w.file(QStringLiteral("recipe.png")).toStdString();
        // The PNG is exported while the steps bar is at 5.
        QVERIFY(s.guarded([&] { s.exportPng(png); }));
        w.panel().trackBar("tbSteps").setPosition(9);
        // Opening the PNG restores the settings it was made with, here steps 5.
        QVERIFY(w.form.openPath(png));
        QCOMPARE(w.panel().trackBar("tbSteps").position(), 5);
        // One undo gives back the 9 that was set before the open.
        menus(w).undo->trigger();
        QCOMPARE(w.panel().trackBar("tbSteps").position(), 9);
    }

    // A shipped example drawn with the overlay on: the picture is the renderer's, and the
    // overlay is only on screen. With QUILL_SCREENSHOT set, the window is saved there.
    void overlayOverAShippedExample() {
        TestWindow w;
        menus(w);
        QDir(w.folder.path()).mkdir(QStringLiteral("examples"));
        // QUILL_SOURCE_DIR is joined to the literal at compile time, so the example is copied from
        // the source tree.
        const QString source = QStringLiteral(QUILL_SOURCE_DIR "/examples/trefoil-path");
        for (const char* ext : {".ini", ".curve"})
            QVERIFY(QFile::copy(source + QLatin1String(ext),
                                w.file(QStringLiteral("examples/trefoil-path") + QLatin1String(ext))));
        QVERIFY(w.form.openExample(QStringLiteral("trefoil-path")));
        Studio& s = w.form.studio();
        // The result of the draw is not checked here; only the pixels it leaves matter.
        s.guarded([&] { s.DrawOrStop(); });
        const std::vector<std::uint8_t> drawn = s.canvas().bitmap.pixels;
        w.form.overlaySwitch().setShowPath(true);
        // Processing events lets the overlay paint before the pixels are compared.
        QApplication::processEvents();
        QVERIFY(s.canvas().bitmap.pixels == drawn);
        // The grab is taken whether or not the variable is set; only saving it depends on the
        // variable.
        const QImage shot = w.form.grab().toImage();
        if (const QByteArray path = qgetenv("QUILL_SCREENSHOT"); !path.isEmpty())
            QVERIFY(shot.save(QString::fromLocal8Bit(path)));
    }
};

// File-static object of RegisterTest for this class, constructed before main runs.
static RegisterTest<WindowMenusTest> registered;

}  // namespace quill::test

#include "window_menus_test.moc"
