#pragma once
// View > Vector preview: the SVG document of the last run, as "Save" writes it, drawn into
// the picture area and fitted to it. It is painted with QPainter from the document itself
// (a parser of the written text took over a second for the largest documents); a test holds
// it to rsvg-convert's rendering of the written file. The painting happens on a worker
// thread, from a copy of the document, so the window stays responsive.
#include <QFutureWatcher>
#include <QImage>
#include <QTransform>
#include <QWidget>
#include <memory>

#include "output/Svg.h"

namespace quill {

// The document painted straight from its polygons, element by element in the order and with
// the styles the writer gives them, on white, fitted into size and centred: the picture of
// the written file, without the text. A null image when the document has nothing to write.
QImage paintDocument(const kSVG& document, const SvgWriteOptions& options, QSize size);
// The same drawing onto a white image of that size, the document's square (0..2060 on
// both axes) placed by documentToImage: a part of the drawing at any magnification.
QImage paintDocument(const kSVG& document, const SvgWriteOptions& options, QSize size,
                     const QTransform& documentToImage);
class VectorView : public QWidget {
    Q_OBJECT
public:
    explicit VectorView(QWidget* parent = nullptr);

    // Draws the document in the background; a newer request replaces an older one.
    void render(const kSVG& document, const SvgWriteOptions& options);
    // The picture shown; null before the first drawing.
    const QImage& image() const { return image_; }
    bool busy() const { return watcher_.isRunning(); }

signals:
    // A new picture is shown.
    void rendered();
    // A left click on the view, as on the picture.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void start();
    void take();

    QImage image_;
    QString note_;
    QFutureWatcher<QImage> watcher_;
    bool again_ = false;  // a request came while the worker was busy
    std::shared_ptr<const kSVG> next_;
    SvgWriteOptions nextOptions_;
};

}  // namespace quill
