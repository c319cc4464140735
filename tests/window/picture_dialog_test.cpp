// Picture > Size, scale and limit: the dialog's widgets are the hidden controls, a new size
// is a fresh white picture, and a drawn one is not wiped without asking.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include "engine/Canvas.h"
#include "window/MainActions.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {

class PictureDialogTest : public QObject {
    Q_OBJECT
private slots:
    void sizeDialogMakesAFreshPictureOfTheNewSize() {
        TestWindow w;
        w.form.mainActions().pictureSize->trigger();
        auto* dialog = w.form.findChild<QDialog*>(QStringLiteral("pictureDialog"));
        QVERIFY(dialog && dialog->isVisible());
        auto* width = dialog->findChild<QComboBox*>(QStringLiteral("dlg_cbImageWidth"));
        const int i800 = width->findText(QStringLiteral("800"));
        QVERIFY(i800 >= 0);
        width->setCurrentIndex(i800);
        emit width->activated(i800);
        const Bitmap& bitmap = w.form.studio().canvas().bitmap;
        QCOMPARE(bitmap.width, 800);
        QCOMPARE(bitmap.height, 600);
        bool white = true;
        for (std::uint8_t v : bitmap.pixels) white = white && v == 255;
        QVERIFY(white);
        // A bar of the dialog is the hidden control, with its value label.
        auto* scale = dialog->findChild<QSlider*>(QStringLiteral("dlg_tbStartScale"));
        scale->setValue(300);
        QCOMPARE(w.panel().trackBar("tbStartScale").position(), 300);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dlg_labelStartScale"))->text(),
                 QStringLiteral("3.00"));
        w.form.mainActions().undo->trigger();
        QCOMPARE(scale->value(), 200);
        w.form.mainActions().undo->trigger();
        QCOMPARE(width->currentText(), QStringLiteral("600"));
        QCOMPARE(bitmap.width, 600);  // the picture follows the size taken back
    }

    // The dialog shows controls the window never shows: its widgets are shown and enabled
    // whatever those controls say, keep the dialog's own words, and follow every change of
    // their control, however made.
    void dialogShowsTheHiddenControlsInItsOwnWords() {
        TestWindow w;
        w.form.mainActions().pictureSize->trigger();
        auto* dialog = w.form.findChild<QDialog*>(QStringLiteral("pictureDialog"));
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!w.panel().checkBox("cbScale").visible() && !w.panel().trackBar("tbEndScale").enabled());
        const QList<QWidget*> views =
            dialog->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^dlg_")));
        QCOMPARE(views.size(), 13);
        for (QWidget* v : views) QVERIFY2(v->isVisible() && v->isEnabled(), qPrintable(v->objectName()));
        auto* lock = dialog->findChild<QCheckBox*>(QStringLiteral("dlg_cbScale"));
        const QString lockText = lock->text();
        QVERIFY(!lockText.isEmpty());
        w.panel().trackBar("tbEndScale").setPosition(150);
        QCOMPARE(dialog->findChild<QSlider*>(QStringLiteral("dlg_tbEndScale"))->value(), 150);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dlg_labelEndScale"))->text(),
                 QStringLiteral("1.50"));
        w.panel().checkBox("cbScale").setChecked(true);
        QVERIFY(lock->isChecked());
        QCOMPARE(lock->text(), lockText);
    }

    // A drawn picture is not wiped by a new size without asking; a white one is not asked
    // about, and choosing the size it has changes nothing.
    void sizeDialogAsksBeforeWipingADrawing() {
        TestWindow w;
        Studio& s = w.form.studio();
        w.panel().trackBar("tbSteps").setPosition(3);
        QVERIFY(s.guarded([&] { s.DrawOrStop(); }));
        const std::vector<std::uint8_t> drawn = s.canvas().bitmap.pixels;
        QStringList asked;
        bool answer = false;
        w.form.confirm = [&](const QString& q) {
            asked << q;
            return answer;
        };
        w.form.mainActions().pictureSize->trigger();
        auto* dialog = w.form.findChild<QDialog*>(QStringLiteral("pictureDialog"));
        auto* height = dialog->findChild<QComboBox*>(QStringLiteral("dlg_cbImageHeight"));
        const int i600 = height->findText(QStringLiteral("600"));
        const int i900 = height->findText(QStringLiteral("900"));
        height->setCurrentIndex(i600);
        emit height->activated(i600);
        QVERIFY(asked.isEmpty());
        QVERIFY(s.canvas().bitmap.pixels == drawn);
        height->setCurrentIndex(i900);
        emit height->activated(i900);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(QStringLiteral("600 \u00d7 900")), qPrintable(asked[0]));
        QCOMPARE(s.canvas().bitmap.height, 600);
        QVERIFY(s.canvas().bitmap.pixels == drawn);
        QCOMPARE(height->currentText(), QStringLiteral("600"));
        QCOMPARE(w.panel().list("cbImageHeight").itemIndex(), i600);
        answer = true;
        height->setCurrentIndex(i900);
        emit height->activated(i900);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(s.canvas().bitmap.height, 900);
        QVERIFY(s.canvas().store.holdsOnly(255));
        // White now: the next size is not asked about.
        height->setCurrentIndex(i600);
        emit height->activated(i600);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(s.canvas().bitmap.height, 600);
    }
};

static RegisterTest<PictureDialogTest> registered;

}  // namespace quill::test

#include "picture_dialog_test.moc"
