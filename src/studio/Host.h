#pragma once
// How the core reaches the outside world: the Qt window, the command-line renderer and the
// tests each implement it.
#include <optional>
#include <string>
#include <utility>

namespace quill {

struct Bitmap;

struct LocalTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

struct FileDialogRequest {
    std::string title;
    std::string folder;
    std::string filterName;  // "Ulvex paths (.curve)"
    std::string pattern;     // "*.curve"
};

class Host {
public:
    virtual ~Host() = default;
    // Let pending window events run once (a draw run calls it after every step).
    virtual void processEvents() = 0;
    // The bitmap changed in rows firstRow..lastRow (top-first, inclusive); show it.
    virtual void showPicture(const Bitmap& bitmap, int firstRow, int lastRow) = 0;
    // Repaint the window at once (captions, enabled states, the frame counter).
    virtual void repaint() = 0;
    // A message box.
    virtual void showMessage(const std::string& text) = 0;
    // The first point of a handler that could not become a pixel (the point is left out and
    // the handler goes on): a message box, unless the host reports it when the handler ends.
    virtual void showMappingError(const std::string& text) { showMessage(text); }
    // The image-view pixel under the pointer (column, row); outside 0..599 when outside.
    virtual std::pair<int, int> pointerInView() = 0;
    // An open-file dialog for an existing file; nullopt when cancelled.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    // The running program file's full path.
    virtual std::string programPath() = 0;
    // The path "Save" names its files after (folder, base and stamp): the program file's own,
    // unless the host sends the saved files elsewhere.
    virtual std::string savePath() { return programPath(); }
    virtual LocalTime localTime() = 0;
    // The locale's decimal separator.
    virtual char decimalSeparator() = 0;
    virtual void lowerPriority() = 0;
};

}  // namespace quill
