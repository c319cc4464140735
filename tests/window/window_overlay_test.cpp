// The overlay over the picture: never in the picture, marks where the run draws, readable
// labels, the stroke and the endpoint flash, and its switch remembered.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "geometry/Curve.h"
#include "settings/WindowOptions.h"
#include "window/ImageView.h"
#include "window/MainActions.h"
#include "window/OverlaySwitch.h"
#include "window/PathOverlay.h"
#include "window/UndoWiring.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

void mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QCursor::setPos(view->mapToGlobal(at));
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void tick(TestWindow& w, const char* radio) {
    auto* r = w.widget<QRadioButton>(radio);
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
}

void showTab(TestWindow& w, int tab) {
    w.panel().list("TabControl1").choose(tab);
    w.form.studio().TabControl1Change();
}

}  // namespace

class WindowOverlayTest : public QObject {
    Q_OBJECT
private slots:
    void showPathIsRemembered() {
        TestWindow w;
        const MainActions& m = w.form.mainActions();
        QVERIFY(!m.showPath->isChecked());
        m.showPath->trigger();
        QVERIFY(w.form.overlaySwitch().overlay()->showPath());
        const std::string ini = w.form.studio().settingsPath();
        QVERIFY(ReadIniWindowOption(ini, "showPathOverlay", false));
        // The next start in this folder opens with it on.
        RecordingHost host(w.folder.path());
        TForm1 again(host);
        again.create();
        QVERIFY(again.mainActions().showPath->isChecked());
        QVERIFY(again.overlaySwitch().overlay()->showPath());
    }

    void overlayNeverTouchesThePicture() {
        TestWindow w;
        Studio& s = w.form.studio();
        w.panel().trackBar("tbSteps").setPosition(5);
        s.guarded([&] { s.DrawOrStop(); });
        s.guarded([&] { s.btnPathMakeCircleClick(); });
        const std::vector<std::uint8_t> before = s.canvas().bitmap.pixels;
        QApplication::processEvents();
        // The grab paints whatever the view still had to show.
        const QImage screenOff = w.form.grab(QRect(0, 0, 600, 600)).toImage();
        const QImage shownBefore = w.form.image()->shownImage().copy();

        w.form.overlaySwitch().overlay()->setShowPath(true);
        QApplication::processEvents();
        const QImage screenOn = w.form.grab(QRect(0, 0, 600, 600)).toImage();
        QVERIFY(screenOn != screenOff);               // the overlay shows on screen...
        QVERIFY(s.canvas().bitmap.pixels == before);  // ...and never in the picture
        QVERIFY(w.form.image()->shownImage() == shownBefore);
    }

    // On a picture that is not square the marks sit where a run draws each plane point, and
    // the status line says once why right clicks land away from them.
    void overlayMarksWhereTheRunDraws() {
        TestWindow w;
        Studio& s = w.form.studio();
        const auto& widths = w.panel().list("cbImageWidth").items();
        w.panel()
            .list("cbImageWidth")
            .choose(int(std::find(widths.begin(), widths.end(), "1200") - widths.begin()));
        QVERIFY(s.guarded([&] { s.btnClearClick(); }));
        QCOMPARE(s.canvas().width(), 1200);
        PathOverlay* overlay = w.form.overlaySwitch().overlay();
        // The visible plane, x from -4 to 4 and y from -2 to 2, is the picture's 600 x 300 in the view.
        const std::pair<QPointF, QPointF> corners[] = {
            {{-4, 2}, {0, 0}}, {{4, -2}, {600, 300}}, {{0, 0}, {300, 150}}, {{3, -1}, {525, 225}}};
        for (const auto& [plane, view] : corners) {
            const QPointF at = overlay->toView(plane.x(), plane.y());
            QVERIFY2(std::abs(at.x() - view.x()) < 1e-9 && std::abs(at.y() - view.y()) < 1e-9,
                     qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        }
        for (const char* f : {"eXstart", "eXend", "editRotateXStart", "editRotateXEnd"})
            w.panel().edit(f).setText("3");
        for (const char* f : {"eYstart", "eYend", "editRotateYStart", "editRotateYEnd"})
            w.panel().edit(f).setText("-1");
        w.panel().label("StatusBar1").setCaption("before");
        w.form.overlaySwitch().setShowPath(true);
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage shot = w.form.grab(QRect(0, w.form.clientArea()->y(), 600, 600)).toImage();
        bool marked = false;
        for (int x = 515; x <= 535 && !marked; ++x)
            for (int y = 215; y <= 235 && !marked; ++y) {
                const QColor c = shot.pixelColor(x, y);
                marked = c.blue() > 150 && c.red() < 100;
            }
        QVERIFY(marked);
        const QString said = w.widget<QStatusBar>("StatusBar1")->toolTip();
        QVERIFY2(said.contains(QStringLiteral("on this 1200 \u00d7 600 picture")), qPrintable(said));
        // Once: the overlay painted again leaves a later message alone.
        w.panel().label("StatusBar1").setCaption("later");
        overlay->update();
        QApplication::processEvents();
        QApplication::processEvents();
        QCOMPARE(w.widget<QStatusBar>("StatusBar1")->toolTip(), QStringLiteral("later"));
    }

    // Labels of marks on one spot, anywhere on the view, neither cover one another nor leave it.
    void coincidingLabelsStayReadable() {
        const QRectF area(0, 0, 600, 600);
        const QSizeF size(46, 13);
        for (const QPointF at :
             {QPointF(300, 300), QPointF(0, 0), QPointF(599, 599), QPointF(599, 2), QPointF(4, 596)}) {
            const std::vector<QPointF> marks(4, at);
            const std::vector<QRectF> boxes =
                PathOverlay::placeLabels(marks, std::vector<QSizeF>(4, size), area);
            QCOMPARE(boxes.size(), std::size_t(4));
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                QVERIFY(area.contains(boxes[i]));
                QCOMPARE(boxes[i].size(), size);
                for (std::size_t j = 0; j < i; ++j) QVERIFY(!boxes[i].intersects(boxes[j]));
            }
        }
    }

    void strokeShowsWhileDrawnAndEndpointsFlash() {
        TestWindow w;
        showTab(w, 3);
        PathOverlay* overlay = w.form.overlaySwitch().overlay();
        QVERIFY(!overlay->showPath());
        tick(w, "rbSetBezier");
        QWidget* view = w.form.image();
        mouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
        for (int x = 100; x <= 300; x += 40)
            mouse(view, QEvent::MouseMove, {x, 100 + x / 2}, Qt::NoButton, Qt::RightButton);
        QVERIFY(overlay->strokeShown());
        const QImage drawing = w.form.grab(QRect(0, 0, 600, 600)).toImage();
        mouse(view, QEvent::MouseButtonRelease, {300, 250}, Qt::RightButton, Qt::NoButton);
        QApplication::processEvents();
        QVERIFY(!overlay->strokeShown());
        QVERIFY(overlay->smoothedShown());
        // The stroke was on screen in its own colour.
        bool orange = false;
        for (int x = 100; x <= 300 && !orange; ++x)
            for (int y = 140; y <= 260 && !orange; ++y) {
                const QColor c = drawing.pixelColor(x, y);
                orange = c.red() > 220 && c.green() > 80 && c.green() < 160 && c.blue() < 90;
            }
        QVERIFY(orange);
        // One undo step gives back the path before the stroke (none).
        w.form.undoWiring().undo();
        QCOMPARE(w.form.studio().CurrentPath().GetLength(), 0);

        tick(w, "rbSetPath");
        mouse(view, QEvent::MouseButtonPress, {450, 150}, Qt::RightButton, Qt::RightButton);
        mouse(view, QEvent::MouseButtonRelease, {450, 150}, Qt::RightButton, Qt::NoButton);
        QApplication::processEvents();
        QVERIFY(overlay->flashing());
        QCOMPARE(w.panel().edit("eXstart").text(), std::string("1.000"));
        w.form.undoWiring().undo();
        QCOMPARE(w.panel().edit("eXstart").text(), std::string("-2"));
    }

    // A shipped example drawn with the overlay on: the picture is the renderer's, and the
    // overlay is only on screen. With QUILL_SCREENSHOT set, the window is saved there.
    void overlayOverAShippedExample() {
        TestWindow w;
        QDir(w.folder.path()).mkdir(QStringLiteral("examples"));
        const QString source = QStringLiteral(QUILL_SOURCE_DIR "/examples/trefoil-path");
        for (const char* ext : {".ini", ".curve"})
            QVERIFY(QFile::copy(source + QLatin1String(ext),
                                w.file(QStringLiteral("examples/trefoil-path") + QLatin1String(ext))));
        QVERIFY(w.form.openExample(QStringLiteral("trefoil-path")));
        Studio& s = w.form.studio();
        s.guarded([&] { s.DrawOrStop(); });
        const std::vector<std::uint8_t> drawn = s.canvas().bitmap.pixels;
        w.form.overlaySwitch().setShowPath(true);
        QApplication::processEvents();
        QVERIFY(s.canvas().bitmap.pixels == drawn);
        const QImage shot = w.form.grab().toImage();
        if (const QByteArray path = qgetenv("QUILL_SCREENSHOT"); !path.isEmpty())
            QVERIFY(shot.save(QString::fromLocal8Bit(path)));
    }
};

static RegisterTest<WindowOverlayTest> registered;

}  // namespace quill::test

#include "window_overlay_test.moc"
