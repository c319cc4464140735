// "Save", the vector document it writes (and the runs fill), and the transparency box.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "geometry/Curve.h"
#include "output/SaveSet.h"
#include "output/Svg.h"
#include "plot/PlotSource.h"
#include "settings/SettingsFile.h"
#include "studio/Studio.h"

namespace quill {

namespace {

// A clock that has not reached the next millisecond by then is not moving; the frame is saved
// under the repeated stamp rather than the batch waiting for ever.
constexpr auto kClockWait = std::chrono::milliseconds(20);
constexpr auto kClockPoll = std::chrono::microseconds(100);

StampTime stampTimeOf(const LocalTime& t) {
    return StampTime{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond};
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

void Studio::replaceDocument(int polygons, int room) {
    svg_ = std::make_unique<kSVG>(polygons, room);
    plotRecorder_ = std::make_unique<PlotRunRecorder>(svg_.get(), *canvas_, polygons, room);
}

void Studio::newSvgDocument() {
    replaceDocument(3 * panel_.trackBar(tbSteps).position() - 2,
                    3 * panel_.trackBar(tbGrainStart).position());
}

SvgWriteOptions Studio::svgWriteOptions() const {
    SvgWriteOptions o;
    o.fillOpacityStart = panel_.trackBar(tbSVGfillOpacityStart).position();
    o.fillOpacityEnd = panel_.trackBar(tbSVGfillOpacityEnd).position();
    o.strokeOpacityStart = panel_.trackBar(tbSVGstrokeOpacityStart).position();
    o.strokeOpacityEnd = panel_.trackBar(tbSVGstrokeOpacityEnd).position();
    o.strokeWidthStart = panel_.trackBar(tbSVGstrokeWidthStart).position();
    o.strokeWidthEnd = panel_.trackBar(tbSVGstrokeWidthEnd).position();
    o.close = panel_.checkBox(cbCloseSVG).checked();
    o.fill = panel_.checkBox(cbSVGfillPolygons).checked();
    o.strokes = panel_.checkBox(cbSVGdrawStrokes).checked();
    o.bezier = panel_.checkBox(cbSVGbezier).checked();
    return o;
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
    panel_.label(StatusBar1).setCaption("Saved " + written + skipped + note);
}

void Studio::cbTransparentClick() {
    const bool shown = panel_.checkBox(cbTransparent).checked();
    const AnyControlName opacity[] = {tbOpacity, labelOpacity, labelOpacityLabel};
    for (AnyControlName name : opacity) panel_.control(name).setVisible(shown);
    saveCurrentSettings();
}

}  // namespace quill
