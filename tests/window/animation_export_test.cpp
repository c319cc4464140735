// File > Export animation...: the frames are the renderer's (--frames --frames-png) byte for
// byte; Cancel and the video formats without ffmpeg; the frames' files kept on request; the
// preview plays the frames over the picture.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

#include "geometry/Curve.h"
#include "window/AnimationDialog.h"
#include "window/MainActions.h"
#include "window/WidgetBinding.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder, const QString& pattern = QStringLiteral("*")) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A small batch that moves: 3 frames of 8 steps, a radius swing, on a path from a file.
AnimationDialog* openDialog(TestWindow& w) {
    const QString curve = w.file(QStringLiteral("shape.curve"));
    QFile c(curve);
    if (!c.open(QIODevice::WriteOnly)) return nullptr;
    c.write("-1\n0\n1\n0.5\n");
    c.close();
    w.form.studio().guarded([&] { w.form.studio().loadPathFile(curve.toStdString()); });
    w.panel().trackBar("tbSteps").setPosition(8);
    w.form.binding().syncAll();
    w.form.mainActions().exportAnimation->trigger();
    AnimationDialog* dialog = w.form.animationDialog();
    if (!dialog) return nullptr;
    dialog->findChild<QSpinBox*>(QStringLiteral("anim_tbFrames"))->setValue(3);
    auto* swing = dialog->findChild<QLineEdit*>(QStringLiteral("anim_editAnimationStartChangeRadius"));
    swing->setText(QStringLiteral("0.5"));
    emit swing->editingFinished();
    dialog->findChild<QComboBox*>(QStringLiteral("animationFormat"))->setCurrentIndex(3);
    return dialog;
}

}  // namespace

class AnimationExportTest : public QObject {
    Q_OBJECT
private slots:
    // The dialog shows the hidden panel's values and sets them through the panel.
    void theDialogSetsTheBatchValues() {
        TestWindow w;
        AnimationDialog* dialog = openDialog(w);
        QVERIFY(dialog);
        QCOMPARE(w.panel().trackBar("tbFrames").position(), 3);
        QCOMPARE(w.panel().edit("editAnimationStartChangeRadius").text(), std::string("0.5"));
        w.panel().trackBar("tbAnimationFreqRocks").setPosition(4);
        dialog->syncFromPanel();
        QCOMPARE(dialog->findChild<QSpinBox*>(QStringLiteral("anim_tbAnimationFreqRocks"))->value(), 4);
    }

    // PNG frames from the window are the bytes quillora-render --frames --frames-png draws
    // with the same settings and path; the preview played them over the picture.
    void pngFramesAreTheRenderersBytes() {
        TestWindow w;
        AnimationDialog* dialog = openDialog(w);
        QVERIFY(dialog);
        const QString mine = w.file(QStringLiteral("mine"));
        w.host.folderAnswer = mine.toStdString();
        dialog->exportWithDialogs();
        QVERIFY2(w.host.messages.empty(), w.host.messages.empty() ? "" : w.host.messages.back().c_str());
        QCOMPARE(filesIn(mine), (QStringList{"frame_0001.png", "frame_0002.png", "frame_0003.png"}));
        QCOMPARE(dialog->preview()->frameCount(), 3);
        QVERIFY(dialog->preview()->isVisible());
        QVERIFY(w.widget<QStatusBar>("StatusBar1")->toolTip().startsWith("Exported 3 frames into " + mine));

        const QString theirs = w.file(QStringLiteral("theirs"));
        QProcess render;
        render.setProgram(QStringLiteral(QUILL_RENDER_EXE));
        render.setArguments({"--settings", w.file("quillora.ini"), "--path", w.file("shape.curve"),
                             "--frames", "--frames-png", theirs, "--out", w.file("sets"), "--quiet"});
        render.start();
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        for (const QString& frame : filesIn(mine)) {
            const QByteArray a = bytesOf(mine + "/" + frame), b = bytesOf(theirs + "/" + frame);
            QVERIFY(!a.isEmpty());
            QVERIFY2(a == b, qPrintable(frame));
        }
        // The frames differ: the batch moved.
        QVERIFY(bytesOf(mine + "/frame_0001.png") != bytesOf(mine + "/frame_0002.png"));
        dialog->reject();
        QVERIFY(!dialog->preview()->isVisible());
    }

    // Cancel stops the batch and leaves nothing of the export: no frame, no kept file, no
    // work folder; "Stop" is as it was, so Make Frames still draws.
    void cancelRemovesEverything() {
        TestWindow w;
        const QString temp = w.file(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temp));
        // Put back as it was however the test ends: an empty or vanished TMPDIR would break
        // every later test of this process that asks for the temporary folder.
        struct TempFolder {
            bool had = qEnvironmentVariableIsSet("TMPDIR");
            QByteArray old = qgetenv("TMPDIR");
            void restore() const {
                if (had)
                    qputenv("TMPDIR", old);
                else
                    qunsetenv("TMPDIR");
            }
            ~TempFolder() { restore(); }
        } restoreTemp;
        qputenv("TMPDIR", temp.toLocal8Bit());
        AnimationDialog* dialog = openDialog(w);
        QVERIFY(dialog);
        const QString out = w.file(QStringLiteral("out"));
        w.host.folderAnswer = out.toStdString();
        dialog->findChild<QCheckBox*>(QStringLiteral("animationKeep"))->setChecked(true);
        int seen = 0;
        dialog->frameMade = [&](int frame) {
            seen = frame;
            if (frame == 2) dialog->cancel();
        };
        dialog->exportWithDialogs();
        restoreTemp.restore();
        QCOMPARE(seen, 2);
        QVERIFY(w.host.messages.empty());
        QVERIFY(filesIn(out).isEmpty());
        QVERIFY(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        QVERIFY(!w.panel().checkBox("cbStopMakingFrames").checked());
        QVERIFY(!w.form.studio().runState().frameBatch);
        QCOMPARE(w.widget<QStatusBar>("StatusBar1")->toolTip(),
                 QStringLiteral("Animation export cancelled; nothing of it was kept"));
    }

    // "Keep the frames' files": each frame's SVG, path and settings, as the batch saves them.
    void keptFilesAreEachFramesThree() {
        TestWindow w;
        AnimationDialog* dialog = openDialog(w);
        QVERIFY(dialog);
        const QString out = w.file(QStringLiteral("out"));
        const QString kept = w.file(QStringLiteral("kept"));
        QVERIFY(QDir().mkpath(kept));
        w.host.folderAnswer = kept.toStdString();
        dialog->findChild<QCheckBox*>(QStringLiteral("animationKeep"))->setChecked(true);
        dialog->exportWithDialogs();
        QVERIFY(w.host.messages.empty());
        QCOMPARE(filesIn(kept, "frame_*.png").size(), 3);
        // The test clock stands still, so the frames' stamps wait and then repeat: at least one set.
        QVERIFY(!filesIn(kept, "quillora*.svg").isEmpty());
        QCOMPARE(filesIn(kept, "quillora*.svg").size(), filesIn(kept, "quillora*.ini").size());
        QCOMPARE(filesIn(kept, "quillora*.svg").size(), filesIn(kept, "quillora*.curve").size());
        QVERIFY(filesIn(kept, ".*").isEmpty());
        // Nothing went to the save folder beside the program.
        QVERIFY(filesIn(w.folder.path(), "quillora2*").isEmpty());
    }

    // Without ffmpeg the video formats are disabled, with the reason, and PNG frames remain.
    void withoutFfmpegOnlyPngFrames() {
        TestWindow w;
        AnimationDialog* dialog = openDialog(w);
        QVERIFY(dialog);
        dialog->setEncoder(QString());
        auto* format = dialog->findChild<QComboBox*>(QStringLiteral("animationFormat"));
        auto* model = qobject_cast<QStandardItemModel*>(format->model());
        for (int i = 0; i < 3; ++i) QVERIFY(!model->item(i)->isEnabled());
        QVERIFY(model->item(3)->isEnabled());
        QCOMPARE(format->currentIndex(), 3);
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("animationFormatNote"))->text().contains("ffmpeg"));
        dialog->setEncoder(QStringLiteral("/usr/bin/ffmpeg"));
        QVERIFY(model->item(0)->isEnabled());
    }

    // A GIF through ffmpeg, when the machine has it: one file, the work folder gone.
    void gifThroughFfmpeg() {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) QSKIP("no ffmpeg on PATH");
        TestWindow w;
        AnimationDialog* dialog = openDialog(w);
        QVERIFY(dialog);
        dialog->setEncoder(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")));
        dialog->findChild<QComboBox*>(QStringLiteral("animationFormat"))->setCurrentIndex(2);
        const QString gif = w.file(QStringLiteral("loop"));
        w.host.saveAnswer = gif.toStdString();
        dialog->exportWithDialogs();
        QVERIFY2(w.host.messages.empty(), w.host.messages.empty() ? "" : w.host.messages.back().c_str());
        QVERIFY(bytesOf(gif + ".gif").startsWith("GIF89a"));
        QCOMPARE(w.widget<QStatusBar>("StatusBar1")->toolTip(), "Exported the animation " + gif + ".gif");
    }
};

static RegisterTest<AnimationExportTest> registered;

}  // namespace quill::test

#include "animation_export_test.moc"
