// View > Picture window and F11: the window's second view of the picture, made when first
// asked for and wired as the small view is, so that every run, overlay and mouse action
// reaches both.
#include "window/ImageView.h"
#include "window/MainActions.h"
#include "window/PictureOverlays.h"
#include "window/PictureWindow.h"
#include "window/PlotPreview.h"
#include "window/QtHost.h"
#include "window/TForm1.h"

namespace quill {

void TForm1::makePictureWindow() {
    if (pictureWindow_) return;
    pictureWindow_ = new PictureWindow(*studio_, *pictureOverlays_, this);
    // The main window's commands keep their keys there (Ctrl+1, Ctrl+2, F5, F11...).
    pictureWindow_->addActions(QWidget::actions());
    // Its mouse is the small view's mouse, at the small view's pixel under the same picture
    // point: the studio, the undo steps and the overlay take it from there.
    connect(pictureWindow_, &PictureWindow::pressed, image_, &ImageView::pressed);
    connect(pictureWindow_, &PictureWindow::moved, image_, &ImageView::moved);
    connect(pictureWindow_, &PictureWindow::released, image_, &ImageView::released);
    connect(pictureWindow_, &PictureWindow::contextRequested, image_, &ImageView::contextRequested);
    connect(pictureWindow_, &PictureWindow::clicked, image_, &ImageView::clicked);
    PictureWindow* shown = pictureWindow_;
    host_.setPictureListener([shown](const Bitmap& bitmap, const BitmapChanges* changes, int first,
                                     int last) { shown->showPicture(bitmap, changes, first, last); });
    host_.setPointerSource([shown] { return shown->pointerInSmallView(); });
    // The plotter preview shows there the plot the plot view made, drawn again at its size.
    connect(plot_, &PlotView::rendered, pictureWindow_,
            [this] { pictureWindow_->setPlot(plot_->plot(), plot_->image(), plot_->note()); });
    pictureWindow_->setPlot(plot_->plot(), plot_->image(), plot_->note());
    pictureWindow_->setPlotShown(view_ == PictureView::Plot);
    pictureWindow_->setVectorShown(view_ == PictureView::Vector);
    if (view_ == PictureView::Vector)
        pictureWindow_->setVectorDocument(studio_->svg(), studio_->svgWriteOptions());
    pictureWindow_->restoreState();
}

void TForm1::showPictureWindow() {
    makePictureWindow();
    pictureWindow_->show();
    pictureWindow_->raise();
    pictureWindow_->activateWindow();
}

void TForm1::togglePictureFullScreen() {
    makePictureWindow();
    pictureWindow_->toggleFullScreen();
}

}  // namespace quill
