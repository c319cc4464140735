#pragma once
// The Host of the window: the core's way out to Qt (events, the picture, message boxes,
// the pointer, the file dialog, the program's path, the clock, the locale).
#include <QPointer>
#include <QWidget>

#include "studio/Host.h"

namespace quill {

class ImageView;

class QtHost : public Host {
public:
    // The window and its image view; the host does nothing with them until attached.
    void attach(QWidget* window, ImageView* view);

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

protected:
    QWidget* window() const { return window_; }

private:
    QPointer<QWidget> window_;
    QPointer<ImageView> view_;
};

}  // namespace quill
