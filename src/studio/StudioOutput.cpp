// "Save", the transparency box and the frame batch ("Make Frames").
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "base/NumberText.h"
#include "geometry/Curve.h"
#include "output/FrameBatch.h"
#include "output/SaveSet.h"
#include "output/Svg.h"
#include "settings/SettingsFile.h"
#include "studio/NumberFields.h"
#include "studio/Studio.h"

namespace quill {

namespace {

constexpr Rgb kTeal{0, 128, 128};
constexpr const char* kBatchControls[] = {"btnSecretButton", "btnByParameters", "tbFrames", "labelFrames"};
// A clock that has not reached the next millisecond by then is not moving; the frame is saved
// under the repeated stamp rather than the batch waiting for ever.
constexpr auto kClockWait = std::chrono::milliseconds(20);
constexpr auto kClockPoll = std::chrono::microseconds(100);

StampTime stampTimeOf(const LocalTime& t) {
    return StampTime{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond};
}

FrameSwing swingOf(const ControlPanel& p, const std::string& end, const std::string& quantity,
                   char separator) {
    return FrameSwing{readNumberField(p, "editAnimation" + end + "Change" + quantity, separator),
                      p.trackBar("tbAnimation" + end + "Freq" + quantity).position()};
}

kCoord endpointOf(const ControlPanel& p, const char* x, const char* y, char separator) {
    const double px = readNumberField(p, x, separator);
    return kCoord(px, readNumberField(p, y, separator));
}

// The batch's controls as one frame reads them. The fields are converted in the order the
// frame uses them, so the first one that is not a number is the one reported: the "Change"
// fields, then the rotate endpoints, then the path endpoints.
FrameControls readFrameControls(const ControlPanel& p, int frames, char separator) {
    FrameControls c;
    c.frames = frames;
    c.shiftPath = p.checkBox("cbTTTTOffset").checked();
    c.radiusStart = swingOf(p, "Start", "Radius", separator);
    c.radiusEnd = swingOf(p, "End", "Radius", separator);
    c.angleStart = swingOf(p, "Start", "Angle", separator);
    c.angleEnd = swingOf(p, "End", "Angle", separator);
    c.bumpsStart = swingOf(p, "Start", "Bumps", separator);
    c.bumpsEnd = swingOf(p, "End", "Bumps", separator);
    c.smoothStart = swingOf(p, "Start", "Smooth", separator);
    c.smoothEnd = swingOf(p, "End", "Smooth", separator);
    c.startRadius = p.trackBar("tbStartRadius").position();
    c.endRadius = p.trackBar("tbEndRadius").position();
    c.rotateA = endpointOf(p, "editRotateXStart", "editRotateYStart", separator);
    c.rotateB = endpointOf(p, "editRotateXEnd", "editRotateYEnd", separator);
    c.pathA = endpointOf(p, "eXstart", "eYstart", separator);
    c.pathB = endpointOf(p, "eXend", "eYend", separator);
    c.startIota = p.trackBar("tbStartIota").position();
    c.endIota = p.trackBar("tbEndIota").position();
    c.startBumps = p.trackBar("tbStartBumps").position();
    c.endBumps = p.trackBar("tbEndBumps").position();
    c.startDepth = p.trackBar("tbStartDepth").position();
    c.endDepth = p.trackBar("tbEndDepth").position();
    c.rocks = p.list("comboAnimationRocks").itemIndex();
    c.freqRocks = p.trackBar("tbAnimationFreqRocks").position();
    c.rocker = p.trackBar("tbAnimationRocker").position();
    c.freqRocker = p.trackBar("tbAnimationFreqRocker").position();
    c.ellipseWidth = p.list("comboAnimationEllipseWidth").itemIndex();
    c.freqW = p.trackBar("tbAnimationFreqW").position();
    c.ellipseHeight = p.list("comboAnimationEllipseHeight").itemIndex();
    c.freqH = p.trackBar("tbAnimationFreqH").position();
    return c;
}

}  // namespace

std::string Studio::stampForSave() {
    std::string stamp = saveStamp(stampTimeOf(host_.localTime()));
    // Frames of a quick batch can fall in one millisecond, and a frame saved under the stamp
    // of the save before it would replace that save's files: such a frame waits for the clock
    // to move on. Saves outside the batch keep the clock's stamp as it is.
    if (run_.frameBatch) {
        const auto giveUp = std::chrono::steady_clock::now() + kClockWait;
        while (stamp == lastSaveStamp_ && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(kClockPoll);
            stamp = saveStamp(stampTimeOf(host_.localTime()));
        }
    }
    lastSaveStamp_ = stamp;
    return stamp;
}

void Studio::buttonSaveImageClick() {
    const FileLocations where = files();
    // A chosen folder that has gone: say so, and save where the program would otherwise.
    std::string note;
    std::error_code ec;
    if (!saveFolder_.empty() && !std::filesystem::is_directory(saveFolder_, ec))
        note =
            " (the save folder " + saveFolder_ + " is gone, so the files went to " + where.saveFolder + ")";
    // An installed program's pictures folder is made on the first save.
    if (!where.saveFolder.empty() && !std::filesystem::exists(where.saveFolder, ec))
        std::filesystem::create_directories(where.saveFolder, ec);
    std::string base = where.saveBase();
    const std::filesystem::path full = std::filesystem::absolute(base, ec);
    if (!ec) base = full.lexically_normal().string();
    // What saves killed outright left in the folder goes first; the frame batch looks once.
    if (!run_.frameBatch || !batchFolderSwept_) {
        const std::size_t slash = base.find_last_of('/');
        const std::string name = base.substr(slash == std::string::npos ? 0 : slash + 1);
        removeStaleTemporariesIn(slash == std::string::npos ? "." : base.substr(0, slash + 1),
                                 [&](std::string_view file) { return isSaveFileName(file, name); });
        batchFolderSwept_ = run_.frameBatch;
    }
    const std::string stamp = stampForSave();
    const std::string stamped = base + stamp;
    // A save is all or nothing: every file is written whole to its temporary file first, and
    // only then are they put in place together, so that a failure (its error names the file
    // and the reason) or a stop leaves the whole set or none of it. The names are the
    // program's own: a link planted at one is replaced, never followed. The status text
    // keeps what it said until the save has worked.
    std::string written;
    std::string skipped;
    FileSet set;
    if (svg_->polygons.size() >= 2) {
        svg_->WriteInto(set.add(stamped + ".svg", NameOrigin::Program), svgWriteOptions());
        written = stamped + ".svg, ";
    } else {
        skipped += "; no SVG file, as there is no run to save";
    }
    if (path_->GetLength() >= 2) {
        path_->WriteInto(set.add(stamped + ".curve", NameOrigin::Program), host_.decimalSeparator());
        written += stamped + ".curve, ";
    } else if (path_->GetLength() == 0) {
        skipped += "; no path file, as the path is empty";
    } else {
        skipped += "; no path file, as the path has a single point";
    }
    const std::string snapshot = stamped + ".ini";
    AtomicFile& settings = set.add(snapshot, NameOrigin::Program);
    int err = settings.open();
    if (!err) err = settings.write(settingsText(panel_, currentStyle_));
    if (err) throw WriteError(snapshot, err);
    if (const int failed = set.commit()) throw FileError(ioErrorText(set.failedTarget(), failed));
    written += snapshot;
    noteFileWritten(snapshot, false);
    panel_.label("StatusBar1").setCaption("Saved " + written + skipped + note);
}

void Studio::setSaveFolder(const std::string& folder, bool remember) {
    saveFolder_ = folder;
    if (!remember) return;
    // A settings file that cannot be written keeps the choice for this session only.
    try {
        WriteIniSaveFolder(settingsFileForWriting(), folder);
        settingsSaved();
        panel_.label("StatusBar1").setCaption("Save writes into " + folder + " from now on");
    } catch (const WriteError& e) {
        settingsFailureShown_.clear();
        settingsNotSaved(e, "");
        Label& status = panel_.label("StatusBar1");
        std::string why = status.caption();
        if (!why.empty()) why[0] = 's';  // "Settings could not be saved ..." within the sentence
        status.setCaption("Save writes into " + folder + " until the window closes; " + why);
    }
}

void Studio::cbTransparentClick() {
    const bool shown = panel_.checkBox("cbTransparent").checked();
    for (const char* name : {"tbOpacity", "labelOpacity", "labelOpacityLabel"})
        panel_.find(name)->setVisible(shown);
    saveCurrentSettings();
}

void Studio::btnSecretButtonClick() {
    // A batch inside a run (or another batch) would replace what that one is drawing.
    if (run_.running || run_.frameBatch) return;
    run_.stopRequest = false;
    frame_.phase = 0;
    DisableThings();
    run_.frameBatch = true;
    batchFolderSwept_ = false;
    try {
        panel_.label("panelAnimationNE").setBackground(kTeal);
        const int frames = panel_.trackBar("tbFrames").position();
        for (int f = 1; f <= frames; ++f) makeFrame(f, frames);
    } catch (...) {
        // A failed frame ends the batch; the window goes back to Idle before the error is shown.
        returnToIdle();
        throw;
    }
    finishFrameBatch();
}

void Studio::makeFrame(int frame, int frames) {
    const std::string number = std::to_string(frame);
    Label& counter = panel_.label("panelAnimationNE");
    counter.setCaption(number);
    host_.repaint();
    panel_.progressBar("pbAnimationFrames").setPosition(frame);
    frame_ = frameValuesFor(readFrameControls(panel_, frames, host_.decimalSeparator()), frame);

    Label& status = panel_.label("StatusBar1");
    if (panel_.checkBox("cbStopMakingFrames").checked()) {
        status.setCaption("");
        return;
    }
    status.setCaption("Making Frame " + number);
    btnByParametersClick();
    if (onFrameDrawn) onFrameDrawn(frame);
    buttonSaveImageClick();
    btnClearClick();
    // The end of the run enabled "Make Frames" again.
    panel_.button("btnSecretButton").setEnabled(false);
    host_.repaint();
}

void Studio::finishFrameBatch() {
    Label& counter = panel_.label("panelAnimationNE");
    counter.clearBackground();
    counter.setCaption("");
    host_.repaint();
    run_.frameBatch = false;
    frame_.phase = 0;
    EnableThings();
    panel_.progressBar("pbAnimationFrames").setPosition(0);
    frame_.pathPhaseOffset = 0;
}

void Studio::DisableThings() {
    for (const char* name : kBatchControls) panel_.find(name)->setEnabled(false);
    host_.repaint();
}

void Studio::EnableThings() {
    for (const char* name : kBatchControls) panel_.find(name)->setEnabled(true);
    host_.repaint();
}

// The animation panel stays hidden: nothing in the window offers the batch.
void Studio::DoWeDisplayFrames() {}

}  // namespace quill
