#pragma once
// The renderer's Host: no window. Messages go to standard error, the pointer stands where
// --mouse puts it, events do nothing but draw a progress bar on a terminal.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "studio/Host.h"

namespace quill {

class ControlPanel;

class HeadlessHost : public Host {
public:
    void processEvents() override;
    void showPicture(const Bitmap&, int, int) override {}
    void repaint() override {}
    void showMessage(const std::string& text) override;
    // Kept for the renderer to report once the handler has ended, with the count.
    void showMappingError(const std::string& text) override { mappingError = text; }
    std::pair<int, int> pointerInView() override { return pointer; }
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::string programPath() override { return program; }
    std::string savePath() override { return saveTo.empty() ? program : saveTo; }
    LocalTime localTime() override;
    char decimalSeparator() override { return separator; }
    void lowerPriority() override;

    // Ends the progress line, if one is being drawn.
    void finishProgress();

    std::string program;
    std::string saveTo;  // where "Save" puts its files, when not beside the program
    // The run's copies of the user's files and the names the user knows them by, which
    // messages show in their place.
    std::vector<std::pair<std::string, std::string>> shownAs;
    std::pair<int, int> pointer{300, 300};
    char separator = '.';
    const ControlPanel* panel = nullptr;  // for the progress bars
    bool showProgress = false;
    // Progress as "progress STEP STEPS" lines, for the sweep that runs this renderer.
    bool progressLines = false;
    std::vector<std::string> messages;
    std::string mappingError;  // the first point of a handler that could not become a pixel

private:
    std::chrono::steady_clock::time_point lastDraw_{};
    bool drawn_ = false;
};

}  // namespace quill
