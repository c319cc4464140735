// The vector preview beside rsvg-convert's rendering of the file "Save" writes, at the
// view's size: pixel-close (normalised RMSE below 0.1) for the forms the writer has.
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <iterator>

#include "output/Svg.h"
#include "window/ImageView.h"
#include "window/MainActions.h"
#include "window/VectorPreview.h"
#include "window/WidgetBinding.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

// rsvg-convert's picture of an SVG file at 600 x 600 on white.
QImage rsvgPicture(const QString& svg) {
    // The picture is written beside the SVG under the same name plus ".png", so "run.svg" gives
    // "run.svg.png".
    const QString png = svg + QStringLiteral(".png");
    QProcess rsvg;
    // The -w and -h options fix the output at 600 x 600, the size the preview is painted at, and
    // -b white fills transparent areas so they compare as white pixels.
    rsvg.start(QStringLiteral("rsvg-convert"), {"-w", "600", "-h", "600", "-b", "white", "-o", png, svg});
    // A start failure, a timeout after 60 s or a nonzero exit gives a null image; callers either
    // check isNull or let normalisedRmse score it as 1.0.
    if (!rsvg.waitForFinished(60000) || rsvg.exitCode() != 0) return QImage();
    // Converting to RGB32 gives four bytes per pixel, which normalisedRmse relies on when it reads
    // scan lines as QRgb.
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Returns the root mean square of the red, green and blue differences over every pixel, scaled so
// 0 means identical and 1 means black against white. Alpha is ignored. If every channel of every
// pixel is 25.5 apart, the result is 0.1, the tests' limit.
double normalisedRmse(const QImage& a, const QImage& b) {
    // Images of different sizes, or a null first image, score 1.0, the worst value, so any check
    // of "< 0.1" fails.
    if (a.size() != b.size() || a.isNull()) return 1.0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Each scan line is read as an array of QRgb, which is only right for 32-bit pixel
        // formats.
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const double dr = qRed(p[x]) - qRed(q[x]), dg = qGreen(p[x]) - qGreen(q[x]),
                         db = qBlue(p[x]) - qBlue(q[x]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    // The divisor counts three channels per pixel. For 600 x 600 that is 1,080,000 terms.
    return std::sqrt(sum / (3.0 * a.width() * a.height())) / 255.0;
}

// The file "Save" would write for the window's last run.
QString savedSvg(TestWindow& w, const QString& name) {
    // The path from w.file has no extension; the returned name assumes WriteToFile adds ".svg" to
    // it.
    const QString base = w.file(name);
    // The file is written with the same svgWriteOptions that paintDocument is given, so the
    // preview and rsvg-convert draw the same document under the same options.
    w.form.studio().svg().WriteToFile(base.toStdString(), w.form.studio().svgWriteOptions());
    return base + QStringLiteral(".svg");
}

// Each form pairs a row name with a function that sets panel controls before the run; an empty
// function keeps the defaults.
struct Form {
    const char* name;
    void (*setUp)(ControlPanel&);
};

const Form kForms[] = {
    {"default run: Bezier patches, filled and stroked", [](ControlPanel&) {}},
    {"closed polygons fading out",
     [](ControlPanel& p) {
         p.checkBox("cbSVGbezier").setChecked(false);
         p.checkBox("cbCloseSVG").setChecked(true);
         p.trackBar("tbSVGfillOpacityEnd").setPosition(20);
         p.trackBar("tbSteps").setPosition(30);
         p.trackBar("tbGrainStart").setPosition(40);
     }},
    {"closed Bezier strokes only, wide",
     [](ControlPanel& p) {
         p.checkBox("cbSVGfillPolygons").setChecked(false);
         p.checkBox("cbCloseSVG").setChecked(true);
         p.trackBar("tbSVGstrokeWidthStart").setPosition(4000);
         p.trackBar("tbSVGstrokeOpacityEnd").setPosition(30);
         p.trackBar("tbStartRadius").setPosition(150);
     }},
};

}  // namespace

class VectorPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void closeToRsvg_data() {
        QTest::addColumn<int>("row");
        // Each form becomes one data row, named by its description and carrying its index into
        // kForms.
        for (int i = 0; i < static_cast<int>(std::size(kForms)); ++i) QTest::newRow(kForms[i].name) << i;
    }
    void closeToRsvg() {
        QFETCH(int, row);
        TestWindow w;
        // The form's controls are changed first; syncAll then runs before the drawing so the run
        // sees them.
        kForms[row].setUp(w.panel());
        w.form.binding().syncAll();
        // guarded returns false when the run does not complete, which fails the test here.
        QVERIFY(w.form.studio().guarded([&] { w.form.studio().DrawOrStop(); }));
        const QImage painted =
            paintDocument(w.form.studio().svg(), w.form.studio().svgWriteOptions(), QSize(600, 600));
        const QImage reference = rsvgPicture(savedSvg(w, QStringLiteral("run")));
        QVERIFY2(!reference.isNull(), "rsvg-convert did not draw the file");
        const double rmse = normalisedRmse(painted, reference);
        qInfo("normalised RMSE %.4f", rmse);
        // The failure message carries the measured value.
        QVERIFY2(rmse < 0.1, qPrintable(QString::number(rmse)));
    }

    // Ctrl+2 shows the last run's drawing over the picture, Ctrl+1 the picture again; a new
    // run updates the drawing.
    void viewFollowsRunsAndReturnsToTheRaster() {
        TestWindow w;
        w.panel().trackBar("tbSteps").setPosition(10);
        w.form.binding().syncAll();
        VectorView* view = w.form.vectorView();
        // The spy is attached before Ctrl+2, so the first rendered signal after the switch is
        // caught.
        QSignalSpy rendered(view, &VectorView::rendered);
        w.form.activateWindow();
        QTest::keyClick(&w.form, Qt::Key_2, Qt::ControlModifier);
        QVERIFY(w.form.vectorPreviewShown());
        QVERIFY(view->isVisible());
        // The view signals rendered even with no run; wait gives up after 10 s.
        QVERIFY(rendered.wait(10000));
        QVERIFY(view->image().isNull());  // no run yet: nothing to show

        // F5 starts a run; the view must signal rendered again for that run.
        QTest::keyClick(&w.form, Qt::Key_F5);
        QVERIFY(rendered.wait(10000));
        QCOMPARE(view->image().size(), QSize(600, 600));
        // The shown drawing is compared with rsvg-convert's picture of the file saved under
        // "shown", with the same 0.1 limit.
        QVERIFY(normalisedRmse(view->image(), rsvgPicture(savedSvg(w, QStringLiteral("shown")))) < 0.1);

        // Ctrl+1 hides the vector view and shows the raster image again, with the raster action
        // checked.
        QTest::keyClick(&w.form, Qt::Key_1, Qt::ControlModifier);
        QVERIFY(!view->isVisible());
        QVERIFY(w.form.image()->isVisible());
        QVERIFY(w.form.mainActions().raster->isChecked());
    }
};

static RegisterTest<VectorPreviewTest> registered;

}  // namespace quill::test

#include "vector_preview_test.moc"
