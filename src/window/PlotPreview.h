#pragma once
// View > Plotter preview: the plot of the last run on its page, as the plotter would draw
// it: each pen's lines in its colour and width, the pen-up moves as thin dashed lines, the
// page and its margins. The plot is made and painted on a worker thread, from a copy of
// what the run drew, so the window stays responsive while the pen's path is optimised.
#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QRectF>
#include <QWidget>
#include <memory>
#include <optional>

#include "plot/Plot.h"

class QPainter;

namespace quill {

// Paints the plot's page into target (in the painter's coordinates), fitted and centred
// keeping the page's aspect: the page white, the margins as a thin grey frame, each layer's
// lines in its pen's colour and width (at least a hairline), and the pen-up moves of every
// layer as thin dashed lines. Whatever else the target holds is left as it is.
void paintPlot(QPainter& painter, const QRectF& target, const PlotResult& plot);

// The page painted on a ground of that size, `inset` pixels in from its edges.
QImage paintPlotImage(const PlotResult& plot, QSize size, QColor ground = QColor(128, 128, 128),
                      double inset = 8);

class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget* parent = nullptr);

    // Makes and draws the plot in the background; a newer request replaces an older one.
    // Without a source (no run yet) the view says so.
    void render(std::optional<PlotSource> source, const PlotOptions& options);
    // The picture shown; null before the first drawing and without a run.
    const QImage& image() const { return image_; }
    // What the view says instead of a picture ("" while it shows one).
    const QString& note() const { return note_; }
    // The plot the picture shows, for views that draw it again at their own size; null
    // without a run or when the options cannot make one.
    const std::shared_ptr<const PlotResult>& plot() const { return plot_; }
    bool busy() const { return watcher_.isRunning(); }

signals:
    // A new picture (or note) is shown.
    void rendered();
    // A left click on the view, as on the picture.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Outcome {
        QImage image;
        QString error;
        std::shared_ptr<const PlotResult> plot;
    };
    void start();
    void take();

    QImage image_;
    QString note_;
    std::shared_ptr<const PlotResult> plot_;
    QFutureWatcher<Outcome> watcher_;
    bool again_ = false;
    std::optional<PlotSource> next_;
    PlotOptions nextOptions_;
};

}  // namespace quill
