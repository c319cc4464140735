// File > Export for plotter... and View > Plotter preview: refused without a run, the
// dialog's report and export, its options remembered, the preview of the page.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "engine/Canvas.h"
#include "plot/Plot.h"
#include "plot/PlotSvg.h"
#include "window/ImageView.h"
#include "window/MainActions.h"
#include "window/PictureWindow.h"
#include "window/PlotDialog.h"
#include "window/PlotPreview.h"
#include "window/WidgetBinding.h"
#include "window/test_registry.h"
#include "window/test_window.h"

namespace quill::test {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void smallRun(TestWindow& w) {
    w.panel().trackBar("tbSteps").setPosition(10);
    w.panel().trackBar("tbGrainStart").setPosition(20);
    w.panel().trackBar("tbGrainEnd").setPosition(20);
    w.form.binding().syncAll();
    w.form.pressDraw();
}

// Waits until the dialog shows the report of what it holds now.
bool reportSettles(PlotDialog& dialog) {
    QSignalSpy shown(&dialog, &PlotDialog::reportShown);
    for (int i = 0; i < 100 && dialog.busy(); ++i)
        if (!shown.wait(200) && !dialog.busy()) break;
    return !dialog.busy();
}

// The number of pixels whose colour is within 60 of the colour in every channel.
int pixelsNear(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                 std::abs(c.blue() - colour.blue()) < 60;
        }
    return n;
}

}  // namespace

class PlotWindowTest : public QObject {
    Q_OBJECT
private slots:
    void exportWithoutARunIsRefused() {
        TestWindow w;
        w.form.mainActions().exportPlot->trigger();
        QCOMPARE(w.host.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(w.host.messages.back()), QString::fromLatin1(kNoRunToPlot));
        QVERIFY(!w.form.plotDialog());
        QVERIFY(w.host.asked.isEmpty());  // no file dialog either
    }

    // The dialog shows the plot's report and kept counts before anything is written; a change
    // of option makes them again; Export writes the plot shown, and the options come back
    // after a restart.
    void dialogReportsExportsAndRemembers() {
        TestWindow w;
        smallRun(w);
        w.form.mainActions().exportPlot->trigger();
        PlotDialog* dialog = w.form.plotDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(reportSettles(*dialog));
        const PlotResult expected = w.form.studio().makePlot(dialog->options());
        QCOMPARE(dialog->reportText(),
                 QString::fromStdString(plotReportText(expected.report, expected.options)));
        QVERIFY2(dialog->keptText().startsWith(QStringLiteral("%1 of %2 lines kept")
                                                   .arg(expected.report.total.kept)
                                                   .arg(expected.report.total.offered)),
                 qPrintable(dialog->keptText()));

        dialog->findChild<QComboBox*>(QStringLiteral("plotMode"))->setCurrentIndex(1);
        dialog->findChild<QLineEdit*>(QStringLiteral("plotPens"))
            ->setText(QStringLiteral("#000000:0.3:black,#c00000:0.5:red"));
        emit dialog->findChild<QLineEdit*>(QStringLiteral("plotPens"))->editingFinished();
        dialog->findChild<QDoubleSpinBox*>(QStringLiteral("plotMargin"))->setValue(22);
        QVERIFY(reportSettles(*dialog));
        QVERIFY2(dialog->reportText().startsWith(QStringLiteral("Plot: rails")),
                 qPrintable(dialog->reportText()));
        QVERIFY(dialog->reportText().contains(QStringLiteral("Layer 2 red")));

        const QString file = w.file(QStringLiteral("lines.svg"));
        w.host.saveAnswer = file.toStdString();
        dialog->findChild<QPushButton*>(QStringLiteral("plotExport"))->click();
        QCOMPARE(w.host.asked.back(), QStringLiteral("Export for plotter"));
        const PlotOptions chosen = dialog->options();
        QCOMPARE(chosen.margin, 22.0);
        writePlot(w.file(QStringLiteral("expected.svg")).toStdString(), w.form.studio().makePlot(chosen));
        QVERIFY(!fileBytes(file).isEmpty());
        QCOMPARE(fileBytes(file), fileBytes(w.file(QStringLiteral("expected.svg"))));
        QVERIFY(QString::fromStdString(w.panel().label("StatusBar1").caption()).contains(file));

        dialog->close();
        RecordingHost host(w.folder.path());
        TForm1 again(host);
        again.create();
        QVERIFY(again.studio().storedPlotOptions() == chosen);

        // Dropped on a fresh window, the plot file opens its run: Draw gives the same picture.
        TestWindow fresh;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&fresh.form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&fresh.form, &dropped);
        const QString said = QString::fromStdString(fresh.panel().label("StatusBar1").caption());
        QVERIFY2(said.startsWith(QStringLiteral("Opened the recipe of ") + file), qPrintable(said));
        QVERIFY(fresh.form.studio().storedPlotOptions() == chosen);
        fresh.form.pressDraw();
        QVERIFY(fresh.form.studio().canvas().bitmap.pixels == w.form.studio().canvas().bitmap.pixels);
    }

    // A bad pens text says why in the report and cannot be exported.
    void badPensAreSaidAndNotExported() {
        TestWindow w;
        smallRun(w);
        w.form.mainActions().exportPlot->trigger();
        PlotDialog* dialog = w.form.plotDialog();
        QVERIFY(reportSettles(*dialog));
        auto* pens = dialog->findChild<QLineEdit*>(QStringLiteral("plotPens"));
        pens->setText(QStringLiteral("black"));
        emit pens->editingFinished();
        QVERIFY(reportSettles(*dialog));
        QVERIFY2(dialog->reportText().contains(QStringLiteral("black")), qPrintable(dialog->reportText()));
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("plotExport"))->isEnabled());
    }

    // Ctrl+3 shows the plot of the last run on its page, in the pens' colours, over the
    // picture; it follows a new run; Ctrl+1 gives the picture back.
    void previewShowsThePageInThePensColours() {
        TestWindow w;
        PlotOptions options;
        options.pens = parsePens("#c00000:0.5:red");
        w.form.studio().storePlotOptions(options);
        PlotView* view = w.form.plotView();
        QSignalSpy rendered(view, &PlotView::rendered);
        w.form.activateWindow();
        QTest::keyClick(&w.form, Qt::Key_3, Qt::ControlModifier);
        QVERIFY(w.form.plotPreviewShown());
        QVERIFY(view->isVisible());
        QVERIFY(w.form.mainActions().plotter->isChecked());
        QVERIFY(rendered.wait(10000));
        QVERIFY(view->image().isNull());
        QCOMPARE(view->note(), QString::fromLatin1(kNoRunToPlot));

        const int before = static_cast<int>(rendered.count());
        smallRun(w);
        QTRY_VERIFY_WITH_TIMEOUT(rendered.count() > before && !view->busy() && !view->image().isNull(),
                                 20000);
        // Drawn at the screen's device pixels (the scale-2 run holds that too).
        QCOMPARE(view->image().size(), view->size() * view->devicePixelRatioF());
        QCOMPARE(view->image().devicePixelRatio(), view->devicePixelRatioF());
        QVERIFY(pixelsNear(view->image(), QColor(0xc0, 0, 0)) > 200);
        QCOMPARE(pixelsNear(view->image(), Qt::black), 0);

        // The picture window shows the same page, in the pen's colour too, and the picture
        // again with Ctrl+1.
        w.form.showPictureWindow();
        PictureWindow* pw = w.form.pictureWindow();
        pw->resize(500, 400);
        QVERIFY(pw->plotShown());
        const QImage page = pw->viewport()->grab().toImage();
        QVERIFY(pixelsNear(page, QColor(0xc0, 0, 0)) > 50);
        QVERIFY(pixelsNear(page, Qt::white) > 1000);

        QTest::keyClick(&w.form, Qt::Key_1, Qt::ControlModifier);
        QVERIFY(!view->isVisible());
        QVERIFY(!pw->plotShown());
        QVERIFY(w.form.mainActions().raster->isChecked());
    }

    // The painting function the previews share: the page fitted and centred on its ground,
    // a line in its pen's colour where the page puts it, the margins' frame in grey.
    void paintPlotPutsTheLinesOnThePage() {
        PlotResult plot;
        plot.page = parsePageSize("100x200", false);
        plot.margin = 10;
        PlotLayer layer;
        layer.pen = parsePens("#0000ff:3:blue").front();
        layer.lines.push_back(Polyline{{{20, 100}, {80, 100}}, false});
        plot.layers.push_back(layer);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintPlot(painter, QRectF(0, 0, 300, 200), plot);
        painter.end();
        // One mm is one pixel: the page is 100 x 200 pixels from x = 100.
        QCOMPARE(image.pixelColor(50, 100), QColor(Qt::black));  // beside the page: as it was
        QCOMPARE(image.pixelColor(105, 5), QColor(Qt::white));   // on the page, in the margin
        QCOMPARE(image.pixelColor(150, 100), QColor(Qt::blue));  // on the line
        QCOMPARE(image.pixelColor(150, 150), QColor(Qt::white));
        const QColor frame = image.pixelColor(150, 10);  // on the margins' frame, top edge
        QVERIFY(frame != QColor(Qt::white) && frame.red() == frame.blue());
    }
};

static RegisterTest<PlotWindowTest> registered;

}  // namespace quill::test

#include "plot_window_test.moc"
