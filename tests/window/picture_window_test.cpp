// View > Picture window: whole-ratio zooms shown at device pixels (crisp squares above one to
// one, exact k x k means below), the keys, the wheel and the drag, full screen, the settings
// it keeps, the overlay at the same picture points, and a click on it doing what a click on
// the small view at the same picture point does. Run a second time at a scale factor of 2.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Canvas.h"
#include "engine/ZoomLevels.h"
#include "plot/Plot.h"
#include "settings/WindowOptions.h"
#include "window/ImageView.h"
#include "window/MainActions.h"
#include "window/PathOverlay.h"
#include "window/PictureWindow.h"
#include "window/PlotPreview.h"
#include "window/VectorPreview.h"
#include "window/WidgetBinding.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// A picture of random pixels in the window's canvas, shown as a run shows it.
void randomPicture(TestWindow& w, int width, int height, unsigned seed) {
    Canvas& canvas = w.form.studio().canvas();
    canvas.setDimensions(width, height);
    std::mt19937 gen(seed);
    for (auto& byte : canvas.bitmap.pixels) byte = static_cast<std::uint8_t>(gen());
    canvas.bitmap.noteRows(0, height - 1);
    w.host.showPicture(canvas.bitmap, 0, height - 1);
}

QRgb pictureMean(const Bitmap& b, int k, int cx, int cy) {
    unsigned s[3] = {0, 0, 0};
    unsigned n = 0;
    for (int y = cy * k; y < std::min(b.height, cy * k + k); ++y)
        for (int x = cx * k; x < std::min(b.width, cx * k + k); ++x, ++n)
            for (int c = 0; c < 3; ++c) s[c] += b.row(y)[x * 3 + c];
    return qRgb(static_cast<int>((s[2] + n / 2) / n), static_cast<int>((s[1] + n / 2) / n),
                static_cast<int>((s[0] + n / 2) / n));
}

// Every device pixel of `shown` inside the picture, against the picture at zoom z placed
// with its corner at `origin` (device pixels). Returns the first mismatch, or an empty text.
QString compareDevice(const QImage& shown, const Bitmap& b, Zoom z, QPoint origin) {
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    int checked = 0;
    for (int y = std::max(0, origin.y()); y < image.height(); ++y) {
        for (int x = std::max(0, origin.x()); x < image.width(); ++x) {
            const int dx = x - origin.x(), dy = y - origin.y();
            QRgb expected;
            if (z.out > 1) {
                if (dx >= (b.width + z.out - 1) / z.out || dy >= (b.height + z.out - 1) / z.out) continue;
                expected = pictureMean(b, z.out, dx, dy);
            } else {
                if (dx / z.in >= b.width || dy / z.in >= b.height) continue;
                expected = pictureMean(b, 1, dx / z.in, dy / z.in);
            }
            ++checked;
            if ((image.pixel(x, y) & 0xffffff) != (expected & 0xffffff))
                return QStringLiteral("device pixel %1,%2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(image.pixel(x, y) & 0xffffff, 6, 16)
                    .arg(expected & 0xffffff, 6, 16);
        }
    }
    return checked > 0 ? QString() : QStringLiteral("no pixel of the picture shown");
}

PictureWindow* openPictureWindow(TestWindow& w, QSize size = QSize(800, 600)) {
    w.form.mainActions().pictureWindow->trigger();
    PictureWindow* pw = w.form.pictureWindow();
    pw->resize(size);
    static_cast<void>(QTest::qWaitForWindowExposed(pw));
    return pw;
}

void mouse(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QCursor::setPos(view->mapToGlobal(at.toPoint()));
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void rightClick(QWidget* view, QPointF at) {
    mouse(view, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
}

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

QPoint deviceOrigin(PictureWindow* pw) {
    const PictureToWidget m = pw->mapping();
    const QPointF o = m.offset * pw->viewport()->devicePixelRatioF();
    return {static_cast<int>(std::lround(o.x())), static_cast<int>(std::lround(o.y()))};
}

}  // namespace

class PictureWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Under QT_SCALE_FACTOR=2 the views really work at a ratio of 2.
    void viewsWorkAtTheScreensRatio() {
        TestWindow w;
        const double expected = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                    ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                    : 1.0;
        QCOMPARE(w.form.image()->devicePixelRatioF(), expected);
    }

    // The small view at device pixels: one to one for a picture of 600 x ratio, exact 2 x 2
    // means for twice that.
    void smallViewShowsDevicePixels_data() {
        QTest::addColumn<int>("factor");
        QTest::newRow("one to one") << 1;
        QTest::newRow("2 x 2 means") << 2;
    }
    void smallViewShowsDevicePixels() {
        QFETCH(int, factor);
        TestWindow w;
        const double ratio = w.form.image()->devicePixelRatioF();
        const int side = static_cast<int>(std::lround(600 * ratio)) * factor;
        randomPicture(w, side, side, 3);
        const QImage shown = w.form.image()->grab().toImage();
        QCOMPARE(shown.size(), QSize(600, 600) * ratio);
        const QString fault = compareDevice(shown, w.form.studio().canvas().bitmap,
                                            factor == 1 ? Zoom{1, 1} : Zoom{1, factor}, {});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Every zoom: crisp n x n squares above one to one, exact k x k means below, at the
    // screen's device pixels; square and oblong pictures.
    void pictureWindowShowsDevicePixels_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("code");
        for (const int code : {1, 2, 4, -2, -3, -5}) {
            QTest::addRow("701 x 433 at %d", code) << 701 << 433 << code;
            QTest::addRow("300 x 300 at %d", code) << 300 << 300 << code;
        }
    }
    void pictureWindowShowsDevicePixels() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, code);
        TestWindow tw;
        randomPicture(tw, w, h, 11);
        PictureWindow* pw = openPictureWindow(tw, QSize(640, 480));
        pw->setZoom(Zoom::fromCode(code));
        pw->panBy(37, 21);  // off the corner where the picture is larger than the window
        const QImage shown = pw->viewport()->grab().toImage();
        QCOMPARE(shown.size(), pw->viewport()->size() * pw->viewport()->devicePixelRatioF());
        const QString fault =
            compareDevice(shown, tw.form.studio().canvas().bitmap, Zoom::fromCode(code), deviceOrigin(pw));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A run's changes reach the window's levels; and it fits at the largest whole ratio.
    void followsTheRunAndFits() {
        TestWindow w;
        randomPicture(w, 1000, 1000, 5);
        PictureWindow* pw = openPictureWindow(w, QSize(640, 480));
        const double r = pw->viewport()->devicePixelRatioF();
        const QSize device = pw->viewport()->size() * r;
        QCOMPARE(pw->zoom(), fitZoom(1000, 1000, device.width(), device.height()));
        QVERIFY(pw->fitting());
        Canvas& canvas = w.form.studio().canvas();
        // A run draws: store cells change and the canvas shows them as it does after a step.
        for (int i = 0; i < 200; ++i) {
            const int x = (i * 37) % 1000, y = (i * 91) % 1000;
            for (int p = 0; p < 3; ++p) canvas.store.at(p, x, y) = (i * 13 + p * 50) % 256;
            canvas.store.markPixel(x, y);
        }
        const auto [first, last] = canvas.drawArrayOnImage();
        w.host.showPicture(canvas.bitmap, first, last);
        const QImage shown = pw->viewport()->grab().toImage();
        const QString fault = compareDevice(shown, canvas.bitmap, pw->zoom(), deviceOrigin(pw));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A real run with "Draw each step?": the window repaints while it draws, and ends showing
    // the picture the run drew.
    void followsARunLive() {
        TestWindow w;
        PictureWindow* pw = openPictureWindow(w, QSize(400, 300));
        PaintCounter paints;
        pw->viewport()->installEventFilter(&paints);
        int paintsDuringRun = 0;
        w.host.duringEvents = [&](int) { paintsDuringRun = paints.count; };
        w.form.pressDraw();
        QVERIFY(w.host.passes > 1);
        QVERIFY(paintsDuringRun >= 1);
        const std::vector<std::uint8_t>& drawn = w.form.studio().canvas().bitmap.pixels;
        QVERIFY(std::any_of(drawn.begin(), drawn.end(), [](std::uint8_t b) { return b != 255; }));
        const QImage shown = pw->viewport()->grab().toImage();
        const QString fault =
            compareDevice(shown, w.form.studio().canvas().bitmap, pw->zoom(), deviceOrigin(pw));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The vector preview fills the same square of the picture as on the small view.
    void vectorPreviewSitsWhereTheSmallViewShowsIt() {
        TestWindow w;
        PictureWindow* pw = openPictureWindow(w, QSize(700, 500));
        w.form.pressDraw();
        w.form.mainActions().vector->trigger();
        QVERIFY(pw->vectorShown());
        QTRY_VERIFY_WITH_TIMEOUT(
            !pw->vectorBusy() && !w.form.vectorView()->busy() && !w.form.vectorView()->image().isNull(),
            20000);
        QTest::qWait(50);
        const Canvas& canvas = w.form.studio().canvas();
        const int side = std::max(canvas.width(), canvas.height());
        const double r = pw->viewport()->devicePixelRatioF();
        const QRectF square = pw->mapping().map(QRectF(0, 0, side, side));
        const QImage grabbed = pw->viewport()->grab().toImage();
        const QImage small =
            w.form.vectorView()->image().scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto rmseAt = [&](QPointF shift) {
            const QRectF at = square.translated(shift * square.width());
            const QRect device(QPointF(at.topLeft() * r).toPoint(), QPointF(at.bottomRight() * r).toPoint());
            const QImage mine =
                grabbed.copy(device).scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            double sum = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) {
                    const QColor a = mine.pixelColor(x, y), b = small.pixelColor(x, y);
                    for (const int d : {a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue()})
                        sum += d * d / (255.0 * 255.0);
                }
            return std::sqrt(sum / (200 * 200 * 3));
        };
        // Drawn at another size the fine lines differ a little; a square a twentieth out of
        // place differs far more.
        const double placed = rmseAt({0, 0});
        const double shifted = rmseAt({0.05, 0.05});
        QVERIFY2(placed < 0.1 && shifted > 2 * placed,
                 qPrintable(QStringLiteral("%1 in place, %2 shifted").arg(placed).arg(shifted)));
    }

    // The plotter preview is the plot's page drawn anew at the window's device pixels, fitted
    // in the window but a border of 8 pixels, and again when the window changes shape; not the
    // small view's page enlarged. Until it is drawn, the page last drawn, or the small view's,
    // is shown where the new one will be.
    void plotPageIsDrawnAtDevicePixels() {
        TestWindow w;
        PlotOptions options;
        options.pens = parsePens("#c00000:0.5:red");
        w.form.studio().storePlotOptions(options);
        w.panel().trackBar("tbSteps").setPosition(10);
        w.panel().trackBar("tbGrainStart").setPosition(20);
        w.panel().trackBar("tbGrainEnd").setPosition(20);
        w.form.binding().syncAll();
        w.form.pressDraw();
        PictureWindow* pw = openPictureWindow(w, QSize(900, 500));
        w.form.mainActions().plotter->trigger();
        QVERIFY(pw->plotShown());
        const PlotView* view = w.form.plotView();
        const auto grab = [pw] {
            return pw->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // The device pixels that are not the window's ground: the page.
        const auto pageBox = [](const QImage& image) {
            int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != image.pixel(0, 0)) {
                        x0 = std::min(x0, x), y0 = std::min(y0, y);
                        x1 = std::max(x1, x), y1 = std::max(y1, y);
                    }
            return QRect(QPoint(x0, y0), QPoint(x1, y1));
        };
        const auto near = [](QRect a, QRect b) {
            const int most = 3;  // a smoothed edge of the enlarged page
            return std::abs(a.left() - b.left()) <= most && std::abs(a.top() - b.top()) <= most &&
                   std::abs(a.right() - b.right()) <= most && std::abs(a.bottom() - b.bottom()) <= most;
        };
        QImage meanwhile;
        for (const QSize size : {QSize(900, 500), QSize(420, 760), QSize(0, 0)}) {
            if (size.isEmpty()) {
                // Shown again: the small view's page, until the window's own is drawn.
                w.form.mainActions().raster->trigger();
                w.form.mainActions().plotter->trigger();
            } else {
                pw->resize(size);
            }
            if (size != QSize(900, 500)) meanwhile = grab();
            QTRY_VERIFY_WITH_TIMEOUT(!view->busy() && view->plot() && !pw->plotBusy(), 20000);
            const double r = pw->viewport()->devicePixelRatioF();
            const QImage shown = grab();
            QCOMPARE(shown.size(), pw->viewport()->size() * r);
            const QImage expected =
                paintPlotImage(*view->plot(), shown.size(), shown.pixelColor(0, 0), 8 * r);
            int differ = 0, red = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    differ += shown.pixel(x, y) != expected.pixel(x, y);
                    red += qRed(expected.pixel(x, y)) > 150 && qGreen(expected.pixel(x, y)) < 100;
                }
            QVERIFY2(red > 100, qPrintable(QString::number(red)));
            QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 device pixels differ").arg(differ)));
            if (!meanwhile.isNull()) {
                QCOMPARE(meanwhile.size(), shown.size());
                QVERIFY(meanwhile != shown);
                const QRect was = pageBox(meanwhile), is = pageBox(shown);
                QVERIFY2(near(was, is),
                         qPrintable(QStringLiteral("page at %1,%2 %3x%4 meanwhile, then %5,%6 %7x%8")
                                        .arg(was.x())
                                        .arg(was.y())
                                        .arg(was.width())
                                        .arg(was.height())
                                        .arg(is.x())
                                        .arg(is.y())
                                        .arg(is.width())
                                        .arg(is.height())));
            }
        }
    }

    void keysZoomAndPan() {
        TestWindow w;
        randomPicture(w, 2400, 1800, 1);
        PictureWindow* pw = openPictureWindow(w, QSize(500, 400));
        QTest::keyClick(pw, Qt::Key_1);
        QCOMPARE(pw->zoom(), (Zoom{1, 1}));
        QTest::keyClick(pw, Qt::Key_Plus);
        QCOMPARE(pw->zoom(), (Zoom{2, 1}));
        QTest::keyClick(pw, Qt::Key_Minus);
        QTest::keyClick(pw, Qt::Key_Minus);
        QCOMPARE(pw->zoom(), (Zoom{1, 2}));
        QTest::keyClick(pw, Qt::Key_0);
        QVERIFY(pw->fitting());
        QTest::keyClick(pw, Qt::Key_1);
        QScrollBar* h = pw->horizontalScrollBar();
        QScrollBar* v = pw->verticalScrollBar();
        const int x0 = h->value(), y0 = v->value();
        QTest::keyClick(pw, Qt::Key_Right);
        QTest::keyClick(pw, Qt::Key_Down);
        QVERIFY(h->value() > x0);
        QVERIFY(v->value() > y0);
        QTest::keyClick(pw, Qt::Key_Left);
        QTest::keyClick(pw, Qt::Key_Up);
        QCOMPARE(h->value(), x0);
        QCOMPARE(v->value(), y0);
        // To a corner with the scroll bars.
        h->setValue(h->maximum());
        v->setValue(v->maximum());
        const QPointF corner = pw->mapping().map(QPointF(2400, 1800));
        QCOMPARE(corner.x(), double(pw->viewport()->width()));
        QCOMPARE(corner.y(), double(pw->viewport()->height()));
    }

    // The wheel zooms around the pointer: the picture point under it stays under it.
    void wheelZoomsAroundThePointer() {
        TestWindow w;
        randomPicture(w, 1500, 1100, 2);
        PictureWindow* pw = openPictureWindow(w, QSize(700, 500));
        // Larger than the window at every zoom tried, so that nothing is centred or clamped.
        pw->setZoom(Zoom{1, 1}, pw->mapping().map(QPointF(750, 550)));
        const QPointF at(210, 140);
        for (const int delta : {120, 120, -120, 120, 120, -120, -120, -120}) {
            const QPointF before = pw->mapping().unmap(at);
            const Zoom was = pw->zoom();
            QWheelEvent wheel(at, pw->viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pw->viewport(), &wheel);
            QCOMPARE(pw->zoom(), delta > 0 ? quill::zoomIn(was) : quill::zoomOut(was));
            const QPointF after = pw->mapping().unmap(at);
            // Within one device pixel of where it was, in picture pixels at the new zoom.
            const double tolerance = 1.0 / pw->zoom().scale() + 1e-9;
            QVERIFY2(std::abs(after.x() - before.x()) <= tolerance &&
                         std::abs(after.y() - before.y()) <= tolerance,
                     qPrintable(QStringLiteral("%1,%2 became %3,%4")
                                    .arg(before.x())
                                    .arg(before.y())
                                    .arg(after.x())
                                    .arg(after.y())));
        }
    }

    // A left drag pans and starts no run; a left click starts one as on the small view.
    void dragPansAndClickDraws() {
        TestWindow w;
        randomPicture(w, 2400, 2400, 4);
        PictureWindow* pw = openPictureWindow(w, QSize(500, 400));
        pw->setZoom(Zoom{1, 1});
        QScrollBar* h = pw->horizontalScrollBar();
        const int x0 = h->value();
        QWidget* vp = pw->viewport();
        mouse(vp, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
        mouse(vp, QEvent::MouseMove, {150, 200}, Qt::NoButton, Qt::LeftButton);
        mouse(vp, QEvent::MouseMove, {100, 200}, Qt::NoButton, Qt::LeftButton);
        mouse(vp, QEvent::MouseButtonRelease, {100, 200}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(h->value(), x0 + static_cast<int>(std::lround(100 * vp->devicePixelRatioF())));
        QCOMPARE(w.panel().button("btnByParameters").caption(), std::string("Draw"));
        QCOMPARE(w.host.passes, 0);  // no run went through its steps
        // Without moving, the same press and release is the click that draws.
        mouse(vp, QEvent::MouseButtonPress, {100, 200}, Qt::LeftButton, Qt::LeftButton);
        mouse(vp, QEvent::MouseButtonRelease, {100, 200}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(w.host.passes > 0);
    }

    // A right click at 4x on the picture window sets the endpoint a right click on the small
    // view at the same picture point sets.
    void rightClickAgreesWithTheSmallView_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QPoint>("pixel");  // the picture pixel clicked on
        QTest::newRow("1200 square, middle") << 1200 << 1200 << QPoint(600, 600);
        QTest::newRow("1200 square, odd pixel") << 1200 << 1200 << QPoint(333, 871);
        QTest::newRow("1200 x 600") << 1200 << 600 << QPoint(901, 417);
        QTest::newRow("3000 square") << 3000 << 3000 << QPoint(2999, 7);
        QTest::newRow("400 x 700") << 400 << 700 << QPoint(123, 650);
    }
    void rightClickAgreesWithTheSmallView() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QPoint, pixel);
        TestWindow tw;
        auto* setPath = tw.widget<QRadioButton>("rbSetPath");
        QTest::mouseClick(setPath, Qt::LeftButton, {}, QPoint(6, setPath->height() / 2));
        QVERIFY(setPath->isChecked());
        randomPicture(tw, w, h, 9);
        PictureWindow* pw = openPictureWindow(tw, QSize(500, 400));
        pw->setZoom(Zoom{4, 1}, pw->mapping().map(QPointF(pixel) + QPointF(0.5, 0.5)));
        // The middle of the 4 x 4 square that shows the pixel.
        const QPointF at = pw->mapping().map(QPointF(pixel) + QPointF(0.5, 0.5));
        QVERIFY(QRectF(pw->viewport()->rect()).contains(at));
        rightClick(pw->viewport(), at);
        const std::string x = tw.panel().edit("eXstart").text();
        const std::string y = tw.panel().edit("eYstart").text();
        // The small view's pixel that shows it: the one whose mean takes that pixel in.
        const int side = std::max(w, h);
        const QPoint view(smallViewCell(pixel.x() + 0.5, w, side, 600),
                          smallViewCell(pixel.y() + 0.5, h, side, 600));
        QVERIFY(QRect(0, 0, 600, 600).contains(view));
        const long long coverX = static_cast<long long>(view.x()) * side / 600;
        QVERIFY(coverX <= pixel.x());
        pw->hide();
        rightClick(tw.form.image(), QPointF(view));
        QCOMPARE(tw.panel().edit("eXend").text(), x);
        QCOMPARE(tw.panel().edit("eYend").text(), y);
    }

    // The endpoint mark is drawn at the same picture point in both views, at every zoom.
    void overlayMarksTheSamePicturePoint_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("code");
        for (const int code : {1, 3, -2}) {
            QTest::addRow("800 square at %d", code) << 800 << 800 << code;
            QTest::addRow("1200 x 600 at %d", code) << 1200 << 600 << code;
        }
    }
    void overlayMarksTheSamePicturePoint() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, code);
        TestWindow tw;
        Canvas& canvas = tw.form.studio().canvas();
        canvas.setDimensions(w, h);
        canvas.store.fill(255);
        canvas.drawArrayOnImage();
        tw.host.showPicture(canvas.bitmap, 0, h - 1);
        // Every endpoint at the plane's origin: the middle of the picture in any shape.
        for (const char* f : {"eXstart", "eYstart", "eXend", "eYend", "editRotateXStart", "editRotateYStart",
                              "editRotateXEnd", "editRotateYEnd"})
            tw.panel().edit(f).setText("0");
        tw.form.mainActions().showPath->trigger();
        PictureWindow* pw = openPictureWindow(tw, QSize(640, 480));
        pw->setZoom(Zoom::fromCode(code), pw->mapping().map(QPointF(w / 2.0, h / 2.0)));
        const QPointF expected = pw->mapping().map(QPointF(w / 2.0, h / 2.0));
        const QImage shown = pw->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double r = pw->viewport()->devicePixelRatioF();
        // The square mark's blue outline, around the expected point.
        double sx = 0, sy = 0;
        int n = 0;
        const int reach = static_cast<int>(7 * r);
        const QPoint centre = (expected * r).toPoint();
        for (int y = centre.y() - reach; y <= centre.y() + reach; ++y)
            for (int x = centre.x() - reach; x <= centre.x() + reach; ++x) {
                if (!shown.rect().contains(x, y)) continue;
                const QColor c = shown.pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 80 && c.green() < 140) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
            }
        QVERIFY(n > 10);
        QVERIFY2(std::abs(sx / n / r - expected.x()) < 1.0 && std::abs(sy / n / r - expected.y()) < 1.0,
                 qPrintable(QStringLiteral("mark at %1,%2, picture middle at %3,%4")
                                .arg(sx / n / r)
                                .arg(sy / n / r)
                                .arg(expected.x())
                                .arg(expected.y())));
    }

    // F11 in either window shows the picture window full screen; Esc leaves it.
    void fullScreenAndEscape() {
        TestWindow w;
        QVERIFY(!w.form.pictureWindow());
        w.form.mainActions().fullScreen->trigger();
        PictureWindow* pw = w.form.pictureWindow();
        QVERIFY(pw && pw->isVisible());
        QVERIFY(pw->windowState() & Qt::WindowFullScreen);
        QTest::keyClick(pw, Qt::Key_Escape);
        QVERIFY(!(pw->windowState() & Qt::WindowFullScreen));
        // The key of the main window's action works in the picture window too.
        QVERIFY(pw->actions().contains(w.form.mainActions().fullScreen));
        QVERIFY(pw->actions().contains(w.form.mainActions().vector));
        w.form.mainActions().fullScreen->trigger();
        QVERIFY(pw->windowState() & Qt::WindowFullScreen);
        w.form.mainActions().fullScreen->trigger();
        QVERIFY(!(pw->windowState() & Qt::WindowFullScreen));
    }

    // With two screens (ctest qt_views_two_screens: a second screen to the right, of twice the
    // density), F11 fills the screen the window is on, at that screen's density, with the fit
    // worked out for it; Esc brings the window back where it was.
    void fullScreenOnItsOwnScreen() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2) QSKIP("one screen: the two-screen run holds this");
        TestWindow w;
        randomPicture(w, 900, 900, 6);
        PictureWindow* pw = openPictureWindow(w, QSize(700, 500));
        QScreen* second = screens[1];
        pw->move(second->geometry().topLeft() + QPoint(50, 40));
        QTRY_COMPARE(pw->screen(), second);
        const QRect before = pw->geometry();
        w.form.mainActions().fullScreen->trigger();
        QTRY_COMPARE(pw->geometry(), second->geometry());
        QCOMPARE(pw->devicePixelRatioF(), second->devicePixelRatio());
        const QSize device = pw->viewport()->size() * pw->viewport()->devicePixelRatioF();
        QCOMPARE(pw->zoom(), fitZoom(900, 900, device.width(), device.height()));
        const QImage shown = pw->viewport()->grab().toImage();
        QCOMPARE(shown.size(), device);
        QTest::keyClick(pw, Qt::Key_Escape);
        QTRY_COMPARE(pw->geometry(), before);
        QCOMPARE(pw->screen(), second);
    }

    // Ctrl+2 and Ctrl+1 typed in the picture window choose the vector preview and the raster.
    void mainShortcutsWorkThere() {
        TestWindow w;
        randomPicture(w, 600, 600, 8);
        PictureWindow* pw = openPictureWindow(w);
        pw->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pw));
        QTest::keyClick(pw, Qt::Key_2, Qt::ControlModifier);
        QVERIFY(w.form.vectorPreviewShown());
        QVERIFY(pw->vectorShown());
        QTest::keyClick(pw, Qt::Key_1, Qt::ControlModifier);
        QVERIFY(!w.form.vectorPreviewShown());
        QVERIFY(!pw->vectorShown());
    }

    // Its size, place and zoom are kept in [start] when it closes and come back with it.
    void sizePlaceAndZoomAreRemembered() {
        TestWindow w;
        randomPicture(w, 900, 900, 6);
        PictureWindow* pw = openPictureWindow(w, QSize(720, 530));
        pw->setZoom(Zoom{1, 3});
        pw->close();
        const std::string ini = w.form.studio().settingsPath();
        QCOMPARE(ReadIniWindowNumber(ini, "pictureWindowWidth", 0), 720);
        QCOMPARE(ReadIniWindowNumber(ini, "pictureWindowHeight", 0), 530);
        QCOMPARE(ReadIniWindowNumber(ini, "pictureWindowZoom", 0), -3);
        pw->resize(300, 300);
        pw->setZoom(Zoom{2, 1});
        pw->restoreState();
        QCOMPARE(pw->size(), QSize(720, 530));
        QCOMPARE(pw->zoom(), (Zoom{1, 3}));
        QVERIFY(!pw->fitting());
        // Fitting is kept as fitting.
        pw->show();
        pw->fit();
        pw->close();
        QCOMPARE(ReadIniWindowNumber(ini, "pictureWindowZoom", 7), 0);
    }
};

static RegisterTest<PictureWindowTest> registered;

}  // namespace quill::test

#include "picture_window_test.moc"
