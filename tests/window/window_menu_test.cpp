// The menu bar, its shortcuts and the commands behind them: export, open (also by a drop),
// the save folder, help.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include "engine/Canvas.h"
#include "output/PngFile.h"
#include "output/Recipe.h"
#include "window/TestRegistry.h"
#include "window/WidgetBinding.h"
#include "window/TestWindow.h"

namespace quill::test {
namespace {

// Reads what the status bar shows now, so the tests below compare the visible message.
QString said(TestWindow& w) {
    return w.widget<QStatusBar>("StatusBar1")->currentMessage();
}

// Small, quick runs: 8 steps of grain 10.
void quick(TestWindow& w) {
    w.panel().trackBar("tbSteps").setPosition(8);
    // The position is set through the panel, then the binding is synced, so the new step count is
    // in place before the next run.
    w.form.binding().syncAll();
}

void press(TestWindow& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The form is made the active window first, so the key click goes where the window's shortcuts
    // apply.
    w.form.activateWindow();
    QTest::keyClick(&w.form, static_cast<Qt::Key>(key), modifiers);
}

void drop(TestWindow& w, const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.form, &enter);
    // The drop is sent only after the drag enter is accepted, as on a desktop, where a window that
    // refuses the enter never gets the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.form, &dropped);
}

}  // namespace

class WindowMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the order of the four menus and the main shortcuts, and that every item in them is
    // described in the status line.
    void menusAndShortcuts() {
        TestWindow w;
        QStringList titles;
        for (QAction* a : w.form.menuBar()->actions()) titles << a->text();
        // Later commands add menus of their own (Edit) between these.
        QStringList ours;
        // Only these four titles are kept, so menus that sit between them do not fail the order
        // check.
        for (const QString& t : titles)
            if (QStringList{"&File", "&Picture", "&View", "&Help"}.contains(t)) ours << t;
        QCOMPARE(ours, (QStringList{"&File", "&Picture", "&View", "&Help"}));
        const MenuActions& a = w.form.menuActions();
        const std::pair<QAction*, QKeySequence> keys[] = {
            {a.save, QKeySequence(Qt::CTRL | Qt::Key_S)},   {a.exportPng, QKeySequence(Qt::CTRL | Qt::Key_E)},
            {a.quit, QKeySequence(Qt::CTRL | Qt::Key_Q)},   {a.draw, QKeySequence(Qt::Key_F5)},
            {a.raster, QKeySequence(Qt::CTRL | Qt::Key_1)}, {a.vector, QKeySequence(Qt::CTRL | Qt::Key_2)},
            {a.open, QKeySequence(Qt::CTRL | Qt::Key_O)},
        };
        // The primary shortcut of each action must equal its key; a second shortcut on the same
        // action is not checked.
        for (const auto& [action, key] : keys) QCOMPARE(action->shortcut(), key);
        // Separators are skipped; any other item without a status tip fails, and the failure names
        // the item's text.
        for (QMenu* menu : {w.form.menus().file, w.form.menus().picture, w.form.menus().view, w.form.menus().help})
            for (QAction* item : menu->actions())
                QVERIFY2(item->isSeparator() || !item->statusTip().isEmpty(), qPrintable(item->text()));
    }

    // Ctrl+E asks where to write, then writes the canvas at full size with its recipe; a
    // fresh window that opens the file (dropped on it) and draws gets the same bytes.
    void exportThenOpenDrawsTheSameBytes() {
        Bitmap made;
        QString png;
        {
            TestWindow w;
            quick(w);
            w.panel().checkBox("cb31").setChecked(true);
            w.panel().trackBar("tbGrainStart").setPosition(30);
            w.panel().trackBar("tbGrainEnd").setPosition(14);
            w.form.binding().syncAll();
            press(w, Qt::Key_F5);
            // With 8 steps the host counts 3 * 8 - 2 + 1 = 23 passes for this run.
            QCOMPARE(w.host.passes, 3 * 8 - 2 + 1);
            png = w.file(QStringLiteral("mine.png"));
            w.host.saveAnswer = png.toStdString();
            press(w, Qt::Key_E, Qt::ControlModifier);
            QCOMPARE(w.host.asked, QStringList{"Export picture as PNG"});
            QVERIFY(w.host.lastSave.suggested.endsWith(".png"));
            // The exact message holds only while it fits the status bar; a longer path would be
            // shown cut.
            QCOMPARE(said(w), "Exported " + png);
            made = w.form.studio().canvas().bitmap;
            const Bitmap written = readPng(png.toStdString());
            QCOMPARE(written.width, made.width);
            QCOMPARE(written.height, made.height);
            QVERIFY(written.pixels == made.pixels);
            // The recipe read back from the PNG must parse as a complete run, not a stopped one.
            QCOMPARE(parseRecipe(*readPngRecipe(png.toStdString())).run, RecipeRun::Complete);
            // The file outlives the window's folder for the next window.
            QFile::copy(png, QDir::temp().filePath(QStringLiteral("quill_menu_test.png")));
        }
        png = QDir::temp().filePath(QStringLiteral("quill_menu_test.png"));
        TestWindow again;
        // The second window gets the file only through the drop, so its check box and picture can
        // only come from the recipe in the PNG.
        drop(again, png);
        QVERIFY2(said(again).startsWith("Opened the recipe of " + png), qPrintable(said(again)));
        QVERIFY(again.widget<QCheckBox>("cb31")->isChecked());
        press(again, Qt::Key_F5);
        QVERIFY(again.form.studio().canvas().bitmap.pixels == made.pixels);
        // The copy lies outside any window's folder, so the test removes it itself.
        QFile::remove(png);
    }

    void openRefusesAPictureWithoutARecipe() {
        TestWindow w;
        const QString plain = w.file(QStringLiteral("plain.png"));
        writePng(w.form.studio().canvas().bitmap, plain.toStdString());
        const QString steps = w.widget<QLabel>("labelSteps")->text();
        // The status line is set to a known text, so that a refused open can be shown to leave it
        // alone.
        w.panel().label("StatusBar1").setCaption("before");
        w.host.openAnswer = plain.toStdString();
        press(w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w.host.asked, QStringList{"Open"});
        // Exactly one message box goes through the host, and the status line and the steps label
        // stay as they were.
        QCOMPARE(w.host.messages.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(w.host.messages[0]).contains("carries no QuIlLora recipe"));
        QCOMPARE(said(w), QStringLiteral("before"));
        QCOMPARE(w.widget<QLabel>("labelSteps")->text(), steps);
    }

    void saveToFolderThenSave() {
        TestWindow w;
        QDir(w.folder.path()).mkdir(QStringLiteral("art"));
        const QString art = w.file(QStringLiteral("art"));
        w.host.folderAnswer = art.toStdString();
        w.form.menuActions().saveToFolder->trigger();
        QCOMPARE(said(w), "Save writes into " + art + " from now on");
        press(w, Qt::Key_S, Qt::ControlModifier);
        // startsWith is used because the message goes on to say what happened to the path file.
        QVERIFY2(said(w).startsWith("Saved " + art + "/quillora20240305_14_07_09__042.ini"), qPrintable(said(w)));
        // With an empty path only the .ini is written, and the message says why no path file was
        // made.
        QVERIFY(said(w).contains("no path file, as the path is empty"));
        QVERIFY(QFileInfo::exists(art + "/quillora20240305_14_07_09__042.ini"));
    }

    void helpTellsTheVersionLicenceAndShortcuts() {
        TestWindow w;
        w.form.menuActions().about->trigger();
        // Each trigger adds one text to the host's information list, so back() is the text of the
        // latest command.
        QVERIFY(w.host.information.back().contains(QStringLiteral("QuIlLora 1.")));
        QVERIFY(w.host.information.back().contains(QStringLiteral("MIT licence")));
        w.form.menuActions().shortcuts->trigger();
        // The shortcuts text must name these four keys; the failure message names the missing one.
        for (const char* key : {"Ctrl+E", "Ctrl+S", "F5", "Ctrl+2"})
            QVERIFY2(w.host.information.back().contains(QLatin1String(key)), key);
    }
};

// The static object registers this class with the test registry when the program starts.
static RegisterTest<WindowMenuTest> registered;

}  // namespace quill::test

#include "window_menu_test.moc"
