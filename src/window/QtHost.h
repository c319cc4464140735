#pragma once
// The Host of the window: the core's way out to Qt (events, the picture, message boxes,
// the pointer, the file dialog, the program's path, the clock, the locale).
#include <QPointer>
#include <QWidget>
#include <functional>

#include "studio/Host.h"

namespace quill {

class ImageView;
struct BitmapChanges;

// A save dialog: where it starts, the name it suggests and the one kind of file it writes.
struct SaveDialogRequest {
    QString title;
    QString suggested;  // a full path: the folder to start in and the file name
    QString filter;     // "PNG pictures (*.png)"
};

class QtHost : public Host {
public:
    // The window and its image view; the host does nothing with them until attached.
    void attach(QWidget* window, ImageView* view);
    // A second view of the picture (the picture window): told of every show after the small
    // view is, with the bitmap's note of changed pixels (null when the bitmap keeps none);
    // the note is taken once for both. An empty function: none.
    using PictureListener =
        std::function<void(const Bitmap& bitmap, const BitmapChanges* changes, int firstRow, int lastRow)>;
    void setPictureListener(PictureListener listener) { listener_ = std::move(listener); }
    // Where the pointer is, as the small view's pixel, when it is over another view of the
    // picture; nullopt hands the question to the small view.
    using PointerSource = std::function<std::optional<std::pair<int, int>>()>;
    void setPointerSource(PointerSource source) { pointerSource_ = std::move(source); }

    void processEvents() override;
    void showPicture(const Bitmap& bitmap, int firstRow, int lastRow) override;
    void repaint() override;
    void showMessage(const std::string& text) override;
    std::pair<int, int> pointerInView() override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::string programPath() override;
    LocalTime localTime() override;
    char decimalSeparator() override;
    void lowerPriority() override;

    // The window's own dialogs, beyond what the core asks (tests answer them instead).
    // A save dialog; nullopt when cancelled.
    virtual std::optional<std::string> saveFile(const SaveDialogRequest& request);
    // A folder chooser; nullopt when cancelled.
    virtual std::optional<std::string> chooseFolder(const QString& title, const QString& start);
    // A box of information in rich text (About, the keyboard shortcuts).
    virtual void showInformation(const QString& title, const QString& richText);
    // Opens the folder in the desktop's file manager; false when nothing could open it.
    virtual bool showFolder(const QString& folder);

protected:
    QWidget* window() const { return window_; }

private:
    QPointer<QWidget> window_;
    QPointer<ImageView> view_;
    PictureListener listener_;
    PointerSource pointerSource_;
};

}  // namespace quill
