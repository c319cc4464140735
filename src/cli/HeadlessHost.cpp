/*
 * Stands in for a window on the command line. processEvents reads the panel's step and frame bars
 * and writes progress to standard error, at most once per 100 ms, either as a bar redrawn in place
 * or as "progress" lines. showMessage first ends any open bar line and keeps the text in messages.
 * It then swaps each run copy's name for the user's name and escapes the result before printing
 * it.
 */
#include "cli/HeadlessHost.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "cli/MessageText.h"
#include "panel/ControlPanel.h"

namespace quill {

void HeadlessHost::processEvents() {
    if ((!showProgress && !progressLines) || !panel) return;
    // A terminal line redrawn at most ten times a second costs nothing next to a step.
    const auto now = std::chrono::steady_clock::now();
    // The 100 ms limit is skipped only for a bar not yet drawn, so the first bar, or the first one
    // after finishProgress, shows at once.
    if ((drawn_ || progressLines) && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    const ProgressBar& steps = panel->progressBar(pbSteps);
    if (progressLines) {
        std::fprintf(stderr, "progress %d %d\n", steps.position(), steps.max());
        return;
    }
    drawn_ = true;
    const ProgressBar& frames = panel->progressBar(pbAnimationFrames);
    const int max = steps.max() > 0 ? steps.max() : 1;
    const int width = 40;
    // The product is computed in long long so position times width cannot overflow int; e.g. step
    // 150 of 300 gives 150*40/300 = 20 '#' followed by 20 '.'.
    const int filled = static_cast<int>(static_cast<long long>(steps.position()) * width / max);
    std::string bar(static_cast<std::size_t>(filled > width ? width : filled), '#');
    bar.resize(width, '.');
    if (frames.position() > 0)
        std::fprintf(stderr, "\rframe %d/%d [%s] %d/%d ", frames.position(), frames.max(), bar.c_str(),
                     steps.position(), steps.max());
    else
        std::fprintf(stderr, "\r[%s] step %d/%d ", bar.c_str(), steps.position(), steps.max());
    std::fflush(stderr);
}

void HeadlessHost::finishProgress() {
    if (drawn_) std::fputc('\n', stderr);
    drawn_ = false;
}

void HeadlessHost::showMessage(const std::string& text) {
    finishProgress();
    messages.push_back(text);
    std::string shown = text;
    // Every occurrence of each copy's name is replaced. The search resumes after the inserted
    // name, so a user's name that contains the copy's name is not replaced again.
    for (const auto& [copy, original] : shownAs)
        for (std::size_t at = shown.find(copy); at != std::string::npos;
             at = shown.find(copy, at + original.size()))
            shown.replace(at, copy.size(), original);
    // A message may quote a file's contents: control characters never reach the terminal.
    std::fprintf(stderr, "quillora-render: %s\n", escapeMessage(shown).c_str());
}

LocalTime HeadlessHost::localTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm counts years from 1900 and months from 0.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,          tm.tm_hour,
                     tm.tm_min,         tm.tm_sec,     static_cast<int>(ms)};
}

void HeadlessHost::lowerPriority() {
    setpriority(PRIO_PROCESS, 0, 5);
}

}  // namespace quill
