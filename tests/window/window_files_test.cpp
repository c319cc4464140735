// Files through the window: export, open (also by a drop), the save folder and what the
// status line says of a save, an example or a recipe opened as one undo step.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include "engine/Canvas.h"
#include "geometry/Curve.h"
#include "output/PngFile.h"
#include "output/Recipe.h"
#include "window/MainActions.h"
#include "window/UndoWiring.h"
#include "window/WidgetBinding.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// The whole message: the line itself shows a long one cut in the middle.
QString said(TestWindow& w) {
    return w.widget<QStatusBar>("StatusBar1")->toolTip();
}

// Small, quick runs: 8 steps of grain 10.
void quick(TestWindow& w) {
    w.panel().trackBar("tbSteps").setPosition(8);
    w.form.binding().syncAll();
}

void press(TestWindow& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    w.form.activateWindow();
    QTest::keyClick(&w.form, static_cast<Qt::Key>(key), modifiers);
}

void drop(TestWindow& w, const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.form, &dropped);
}

}  // namespace

class WindowFilesTest : public QObject {
    Q_OBJECT
private slots:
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
            QCOMPARE(w.host.passes, 3 * 8 - 2 + 1);
            png = w.file(QStringLiteral("mine.png"));
            w.host.saveAnswer = png.toStdString();
            press(w, Qt::Key_E, Qt::ControlModifier);
            QCOMPARE(w.host.asked, QStringList{"Export picture as PNG"});
            QVERIFY(w.host.lastSave.suggested.endsWith(".png"));
            QCOMPARE(said(w), "Exported " + png);
            made = w.form.studio().canvas().bitmap;
            const Bitmap written = readPng(png.toStdString());
            QCOMPARE(written.width, made.width);
            QCOMPARE(written.height, made.height);
            QVERIFY(written.pixels == made.pixels);
            QCOMPARE(parseRecipe(*readPngRecipe(png.toStdString())).run, RecipeRun::Complete);
            // The file outlives the window's folder for the next window.
            QFile::copy(png, QDir::temp().filePath(QStringLiteral("quill_menu_test.png")));
        }
        png = QDir::temp().filePath(QStringLiteral("quill_menu_test.png"));
        TestWindow again;
        drop(again, png);
        QVERIFY2(said(again).startsWith("Opened the recipe of " + png), qPrintable(said(again)));
        QVERIFY(again.widget<QCheckBox>("cb31")->isChecked());
        press(again, Qt::Key_F5);
        QVERIFY(again.form.studio().canvas().bitmap.pixels == made.pixels);
        QFile::remove(png);
    }

    void openRefusesAPictureWithoutARecipe() {
        TestWindow w;
        const QString plain = w.file(QStringLiteral("plain.png"));
        writePng(w.form.studio().canvas().bitmap, plain.toStdString());
        const QString steps = w.widget<QLabel>("labelSteps")->text();
        w.panel().label("StatusBar1").setCaption("before");
        w.host.openAnswer = plain.toStdString();
        press(w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w.host.asked, QStringList{"Open"});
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
        w.form.mainActions().saveToFolder->trigger();
        QCOMPARE(said(w), "Save writes into " + art + " from now on");
        press(w, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(said(w).startsWith("Saved " + art + "/quillora20240305_14_07_09__042.ini"),
                 qPrintable(said(w)));
        QVERIFY(said(w).contains("no path file, as the path is empty"));
        QVERIFY(QFileInfo::exists(art + "/quillora20240305_14_07_09__042.ini"));
    }

    // A message longer than the line shows its start and its end, cut in the middle; the
    // whole text is the line's tooltip. A short one shows whole.
    void longStatusIsCutInTheMiddle() {
        TestWindow w;
        auto* bar = w.widget<QStatusBar>("StatusBar1");
        const std::string head = "Saved /home/someone/Pictures/QuIlLora/quillora20240305_14_07_09__042.svg, ";
        const std::string tail = "; no path file, as the path is empty";
        std::string middle;
        for (int i = 0; i < 8; ++i) middle += "/a/long/folder/name" + std::to_string(i);
        const std::string whole = head + middle + tail;
        w.panel().label("StatusBar1").setCaption(whole);
        const QString shown = bar->currentMessage();
        QVERIFY2(shown.size() < int(whole.size()), qPrintable(shown));
        QVERIFY2(shown.startsWith(QStringLiteral("Saved /home")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("as the path is empty")), qPrintable(shown));
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(bar->fontMetrics().horizontalAdvance(shown) <= bar->width() - 18);
        QCOMPARE(bar->toolTip(), QString::fromStdString(whole));
        w.panel().label("StatusBar1").setCaption("Made new circle path");
        QCOMPARE(bar->currentMessage(), QStringLiteral("Made new circle path"));
        QCOMPARE(bar->toolTip(), QStringLiteral("Made new circle path"));
    }

    // File > Show last saved in folder hands the folder to the desktop (answered by the
    // test's host): the last save's or export's, else the save folder.
    void showLastSavedInFolder() {
        InstalledWindow w;
        w.start();
        QAction* show = w.form->mainActions().showSaved;
        QVERIFY(show && !show->statusTip().isEmpty());
        emit w.form->mainActions().fileMenu->aboutToShow();
        QVERIFY(!show->isEnabled());  // nothing saved, no pictures folder yet
        show->trigger();
        QVERIFY(w.host->shownFolders.isEmpty());
        const QString pictures = w.home + QStringLiteral("/Pictures/QuIlLora");
        w.form->mainActions().save->trigger();
        emit w.form->mainActions().fileMenu->aboutToShow();
        QVERIFY(show->isEnabled());
        show->trigger();
        QCOMPARE(w.host->shownFolders, QStringList{pictures});
        const QString out = QDir(w.folder.path()).filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        w.host->saveAnswer = (out + QStringLiteral("/mine.png")).toStdString();
        w.form->exportPngWithDialog();
        show->trigger();
        QCOMPARE(w.host->shownFolders.back(), out);
        // A desktop without a file manager is told in the status line.
        w.host->folderShows = false;
        show->trigger();
        QCOMPARE(w.form->findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->toolTip(),
                 QStringLiteral("No file manager could open ") + out);
    }

    // The export dialogs start in the folder last exported to; before any export, in the
    // pictures folder Save writes into, made for it (an installed program's first export).
    void exportStartsInTheLastExportFolderElseTheSaveFolder() {
        InstalledWindow w;
        w.start();
        const QString pictures = w.home + QStringLiteral("/Pictures/QuIlLora");
        QVERIFY(!QFileInfo::exists(pictures));
        w.form->exportPngWithDialog();  // cancelled
        QCOMPARE(QFileInfo(w.host->lastSave.suggested).absolutePath(), pictures);
        QVERIFY(QFileInfo(pictures).isDir());
        const QString out = QDir(w.folder.path()).filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        w.host->saveAnswer = (out + QStringLiteral("/mine.png")).toStdString();
        w.form->exportPngWithDialog();
        QVERIFY(QFileInfo::exists(out + QStringLiteral("/mine.png")));
        w.host->saveAnswer.reset();
        w.form->exportSvgWithDialog();
        QCOMPARE(QFileInfo(w.host->lastSave.suggested).absolutePath(), out);
        QVERIFY(w.host->lastSave.suggested.endsWith(QStringLiteral(".svg")));
    }

    void openExampleLoadsItAsOneStep() {
        TestWindow w;
        QDir(w.folder.path()).mkdir(QStringLiteral("examples"));
        QFile ini(w.file(QStringLiteral("examples/knot.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[start]\nstyle=lissajous\n[lissajous]\nsteps=120\ngrainStart=150\npathBezier=1\npathStraight="
            "0\n");
        ini.close();
        QFile curve(w.file(QStringLiteral("examples/knot.curve")));
        QVERIFY(curve.open(QIODevice::WriteOnly));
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
        QCOMPARE(kept.size(), 1);
        QVERIFY(w.panel().label("StatusBar1").caption().find("quillora_before/" + kept[0].toStdString()) !=
                std::string::npos);
        w.form.undoWiring().undo();
        QCOMPARE(w.form.studio().currentStyle(), std::string("sine"));
        QCOMPARE(w.form.studio().CurrentPath().GetLength(), 0);
        QVERIFY(!w.form.openExample(QStringLiteral("nothing")));
    }

    void openedRecipeIsOneStep() {
        TestWindow w;
        Studio& s = w.form.studio();
        w.panel().trackBar("tbSteps").setPosition(5);
        const std::string png = w.file(QStringLiteral("recipe.png")).toStdString();
        QVERIFY(s.guarded([&] { s.exportPng(png); }));
        w.panel().trackBar("tbSteps").setPosition(9);
        QVERIFY(w.form.openPath(png));
        QCOMPARE(w.panel().trackBar("tbSteps").position(), 5);
        w.form.mainActions().undo->trigger();
        QCOMPARE(w.panel().trackBar("tbSteps").position(), 9);
    }
};

static RegisterTest<WindowFilesTest> registered;

}  // namespace quill::test

#include "window_files_test.moc"
