#pragma once
// File > Export animation...: the frame batch ("Make Frames") drawn into a private work
// folder and made into a video (MP4, WebM, GIF through ffmpeg) or a folder of PNG frames.
// Each frame's picture is the bytes `quillora-render --frames --frames-png` writes with the
// same settings: the batch starts from a white picture and a new document, as the renderer's
// does. Nothing reaches the user's folders before the export is complete: frames, the
// batch's save sets and the video are made in the work folder, then copied into place, and
// the work folder goes. A cancelled or failed export leaves no file of its own anywhere.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class FrameFolder;
class Studio;
struct Bitmap;

enum class AnimationFormat { Mp4, Webm, Gif, PngFrames };

struct AnimationRequest {
    AnimationFormat format = AnimationFormat::PngFrames;
    int fps = 25;
    // The video file, or the folder the PNG frames go into (made when missing).
    std::string target;
    // Where each frame's three files (SVG, path, settings, as the batch saves them) go; ""
    // leaves them in the work folder, which is removed.
    std::string keepFolder;
};

// The extension a video of the format takes (".mp4", ".webm", ".gif"; "" for PNG frames).
const char* animationExtension(AnimationFormat format);

class AnimationExport {
public:
    // ffmpeg is the encoder's full path ("" when there is none: only PNG frames then).
    AnimationExport(Studio& studio, AnimationRequest request, std::string ffmpeg);
    // Removes the work folder and whatever is still in it.
    ~AnimationExport();
    AnimationExport(const AnimationExport&) = delete;
    AnimationExport& operator=(const AnimationExport&) = delete;

    // Told after each frame is drawn (frames count from 1), with the picture.
    std::function<void(int frame, int frames, const Bitmap& picture)> onFrame;

    // Draws the frames (the batch yields to the window's events between steps, where
    // cancel() may come). Returns false when cancelled. Throws on a failure (a frame that
    // could not be drawn or written, no encoder for a video), after removing its files.
    bool drawFrames();
    // Encodes the video in the work folder (nothing for PNG frames). Touches no Studio and
    // no window: it may run on another thread. Throws FileError with ffmpeg's words.
    void encode();
    // Copies the frames or the video, and the kept files, into place; then the work folder
    // goes. Returns the files written, video or frames first.
    std::vector<std::string> place();
    // Stops the batch after its current step and skips the frames left; encode() still
    // ends, and place() is then never called.
    void cancel();
    bool cancelled() const { return cancelled_; }
    int framesDrawn() const { return drawn_; }
    const std::string& workFolder() const { return work_; }

private:
    void removeWork();

    Studio& studio_;
    AnimationRequest request_;
    std::string ffmpeg_;
    std::string work_;
    std::string framesDir_;
    std::string savesDir_;
    std::string videoFile_;
    std::unique_ptr<FrameFolder> videoFrames_;
    int drawn_ = 0;
    bool cancelled_ = false;
};

}  // namespace quill
