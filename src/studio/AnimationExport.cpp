/*
 * Exports an animation in three calls that must come in order: drawFrames, then encode, then
 * place. The constructor checks the request and makes a private work folder with "frames" and
 * "saves" subfolders. drawFrames runs the studio's frame batch with BatchSetup redirecting its
 * saves and a hook writing each picture, either as a numbered PNG or into the video frame folder.
 * encode turns those frames into one file, and place copies the results out. Once the work folder
 * is removed, the later steps do nothing.
 */
#include "studio/AnimationExport.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Errors.h"
#include "engine/Canvas.h"
#include "output/PngFile.h"
#include "output/Video.h"
#include "studio/Studio.h"

namespace fs = std::filesystem;

namespace quill {
namespace {

std::string makeWorkFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    // If the system temp folder cannot be found, /tmp is used. mkdtemp replaces the X's with
    // unique characters and creates the folder.
    if (ec) base = "/tmp";
    std::string pattern = (base / "quillora-animation-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw FileError(ioErrorText(pattern, errno));
    return pattern;
}

VideoFormat videoFormatOf(AnimationFormat format) {
    switch (format) {
        case AnimationFormat::Mp4:
            return VideoFormat::Mp4;
        case AnimationFormat::Webm:
            return VideoFormat::Webm;
        // PngFrames also lands here, but encode returns before using a PNG format.
        default:
            return VideoFormat::Gif;
    }
}

// Restores what the export changes for its batch, however it ends.
class BatchSetup {
public:
    // The constructor captures the hook, save folder and Stop box, and the destructor puts them
    // back, even when the batch throws.
    explicit BatchSetup(Studio& studio, const std::string& saveInto)
        : studio_(studio),
          hook_(studio.frameDrawnHook()),
          saveFolder_(studio.saveFolder()),
          stop_(studio.panel().checkBox(cbStopMakingFrames).checked()) {
        studio.setSaveFolder(saveInto, false);
        // A "Stop" left ticked would skip every frame.
        studio.panel().checkBox(cbStopMakingFrames).setCheckedQuietly(false);
    }
    ~BatchSetup() {
        studio_.setFrameDrawnHook(hook_);
        studio_.setSaveFolder(saveFolder_, false);
        studio_.panel().checkBox(cbStopMakingFrames).setCheckedQuietly(stop_);
    }
    BatchSetup(const BatchSetup&) = delete;
    BatchSetup& operator=(const BatchSetup&) = delete;

private:
    Studio& studio_;
    Studio::FrameDrawnHook hook_;
    std::string saveFolder_;
    bool stop_;
};

}  // namespace

const char* animationExtension(AnimationFormat format) {
    switch (format) {
        case AnimationFormat::Mp4:
            return ".mp4";
        case AnimationFormat::Webm:
            return ".webm";
        case AnimationFormat::Gif:
            return ".gif";
        case AnimationFormat::PngFrames:
            break;
    }
    return "";
}

AnimationExport::AnimationExport(Studio& studio, AnimationRequest request, std::string ffmpeg)
    : studio_(studio), request_(std::move(request)), ffmpeg_(std::move(ffmpeg)) {
    // Both checks run before the work folder exists, so a rejected request creates nothing.
    if (request_.target.empty()) throw FileError("No file or folder was given for the animation");
    if (request_.format != AnimationFormat::PngFrames && ffmpeg_.empty())
        throw FileError(
            "A video needs the ffmpeg program, which is not on PATH; install it (Debian: apt install "
            "ffmpeg), or export PNG frames");
    work_ = makeWorkFolder();
    framesDir_ = (fs::path(work_) / "frames").string();
    savesDir_ = (fs::path(work_) / "saves").string();
    std::error_code ec;
    fs::create_directories(framesDir_, ec);
    fs::create_directories(savesDir_, ec);
    if (ec) {
        // A throwing constructor never runs the destructor, so the folder is removed here.
        removeWork();
        throw FileError(ioErrorText(work_, ec.value()));
    }
}

AnimationExport::~AnimationExport() {
    removeWork();
}

void AnimationExport::removeWork() {
    if (work_.empty()) return;
    std::error_code ec;
    fs::remove_all(work_, ec);
    // Clearing work_ makes a second call harmless, and encode and place treat an empty work_ as
    // nothing to do.
    work_.clear();
}

bool AnimationExport::drawFrames() {
    Studio& s = studio_;
    const RunState& run = s.runState();
    if (run.running || run.frameBatch) throw QuillError("Stop the drawing before exporting an animation.");
    if (request_.format != AnimationFormat::PngFrames)
        videoFrames_ = std::make_unique<FrameFolder>((fs::path(work_) / "video-frames").string());
    // video is null for PNG frames, and the hook tests it to choose between a numbered file in
    // framesDir_ and the video frame folder.
    FrameFolder* video = videoFrames_.get();
    {
        // The scope ends before the checks below, so the user's save folder, hook and Stop box are
        // back before any return or throw.
        BatchSetup setup(s, savesDir_);
        // The renderer's batch starts from a white picture and a document of the style's size.
        s.btnClearClick();
        s.newSvgDocument();
        s.setFrameDrawnHook([&](int frame) {
            const Bitmap& picture = s.canvas().bitmap;
            if (video)
                writePng(picture, video->nextFrame());
            else
                writePng(picture, (fs::path(framesDir_) / framePictureName(frame)).string());
            ++drawn_;
            // The total passed on is the frames bar's position at the time of the call.
            if (onFrame) onFrame(frame, s.panel().trackBar(tbFrames).position(), picture);
        });
        try {
            s.btnSecretButtonClick();
        } catch (...) {
            // The exception leaves after BatchSetup restores the studio and with no work files
            // left behind.
            removeWork();
            throw;
        }
    }
    if (cancelled_) {
        removeWork();
        return false;
    }
    if (drawn_ == 0) {
        removeWork();
        throw FileError("No frame was drawn, so there is no animation to export");
    }
    if (video)
        videoFile_ =
            (fs::path(work_) / ("animation" + std::string(animationExtension(request_.format)))).string();
    return true;
}

void AnimationExport::encode() {
    if (request_.format == AnimationFormat::PngFrames || cancelled_ || work_.empty()) return;
    encodeVideo(ffmpeg_, *videoFrames_, videoFormatOf(request_.format), request_.fps, videoFile_);
}

std::vector<std::string> AnimationExport::place() {
    std::vector<std::string> written;
    if (cancelled_ || work_.empty()) return written;
    std::error_code ec;
    if (request_.format == AnimationFormat::PngFrames) {
        fs::create_directories(request_.target, ec);
        if (!fs::is_directory(request_.target, ec))
            throw FileError("Cannot make the folder " + request_.target + " for the frames");
        // This assumes the hook wrote frames 1 through drawn_ under framePictureName. For example,
        // 3 frames copy names 1, 2 and 3.
        for (int f = 1; f <= drawn_; ++f) {
            const std::string to = (fs::path(request_.target) / framePictureName(f)).string();
            copyFileIntoPlace((fs::path(framesDir_) / framePictureName(f)).string(), to);
            written.push_back(to);
        }
    } else {
        copyFileIntoPlace(videoFile_, request_.target);
        written.push_back(request_.target);
    }
    if (!request_.keepFolder.empty()) {
        fs::create_directories(request_.keepFolder, ec);
        std::vector<fs::path> saves;
        // Directory errors simply end the listing. Sorting by path makes the copy order, and so
        // the returned list, the same each time.
        for (fs::directory_iterator it(savesDir_, ec), end; !ec && it != end; it.increment(ec))
            saves.push_back(it->path());
        std::sort(saves.begin(), saves.end());
        for (const fs::path& p : saves) {
            const std::string to = (fs::path(request_.keepFolder) / p.filename()).string();
            copyFileIntoPlace(p.string(), to);
            written.push_back(to);
        }
    }
    removeWork();
    return written;
}

void AnimationExport::cancel() {
    cancelled_ = true;
    RunState& run = studio_.runState();
    // A running drawing is stopped through stopRequest, and a frame batch through the Stop box.
    // BatchSetup's destructor later restores the box's earlier tick.
    if (run.running) run.stopRequest = true;
    if (run.frameBatch) studio_.panel().checkBox(cbStopMakingFrames).setCheckedQuietly(true);
}

}  // namespace quill
