#pragma once
// A scripted Host for tests: a temporary folder as the program's folder, a fixed clock, a
// settable pointer, recorded messages, and a hook that runs inside processEvents (to click
// "Draw" again, tick a box or press "Clear" in the middle of a run).
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "studio/Host.h"

namespace quill::test {

// A fresh, empty folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir() {
        namespace fs = std::filesystem;
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("quill_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class FakeHost : public Host {
public:
    explicit FakeHost(std::string programPath) : program(std::move(programPath)) {}

    void processEvents() override {
        ++eventPasses;
        if (onEvents) onEvents();
    }
    void showPicture(const Bitmap&, int firstRow, int lastRow) override {
        ++pictureShows;
        lastShownRows = {firstRow, lastRow};
    }
    void repaint() override { ++repaints; }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::pair<int, int> pointerInView() override { return pointer; }
    std::optional<std::string> openFile(const FileDialogRequest& request) override {
        lastDialog = request;
        return dialogAnswer;
    }
    std::string programPath() override { return program; }
    LocalTime localTime() override { return clock; }
    char decimalSeparator() override { return separator; }
    void lowerPriority() override { priorityLowered = true; }

    std::string program;
    LocalTime clock{2024, 3, 5, 14, 7, 9, 42};
    char separator = '.';
    std::pair<int, int> pointer{300, 300};
    std::optional<std::string> dialogAnswer;
    std::optional<FileDialogRequest> lastDialog;
    std::function<void()> onEvents;
    std::vector<std::string> messages;
    int eventPasses = 0;
    int pictureShows = 0;
    std::pair<int, int> lastShownRows{-1, -1};
    int repaints = 0;
    bool priorityLowered = false;
};

}  // namespace quill::test
