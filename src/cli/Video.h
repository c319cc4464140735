#pragma once
// Frame pictures into one video file through the ffmpeg program, run with an argument
// vector (never through a shell).
#include <optional>
#include <string>

namespace quill {

enum class VideoFormat { Mp4, Webm, Gif };

// By the file's extension, any letter case: .mp4, .webm, .gif; nullopt for another.
std::optional<VideoFormat> videoFormatFor(const std::string& file);

// The full path of an executable `name` on PATH; "" when there is none.
std::string findOnPath(const std::string& name);

// A private folder for the frames of one video, removed with its contents at the end. Made
// inside the given folder (the run's work folder, which a stop signal removes whole), or in
// the system's temporary folder.
class FrameFolder {
public:
    explicit FrameFolder(const std::string& parent = "");
    ~FrameFolder();
    FrameFolder(const FrameFolder&) = delete;
    FrameFolder& operator=(const FrameFolder&) = delete;
    // The next frame's picture name: frame_000001.png, frame_000002.png, ...
    std::string nextFrame();
    int frames() const { return frames_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    int frames_ = 0;
};

// Encodes the folder's frames, in order, at fps pictures a second: H.264 in yuv420p for .mp4,
// VP9 for .webm, a GIF with a palette made from the frames. The video is written beside
// `file` under a temporary name and renamed into place, so a failure leaves no half-written
// file under the name. Throws FileError with ffmpeg's own message on failure.
void encodeVideo(const std::string& ffmpeg, const FrameFolder& frames, VideoFormat format, int fps,
                 const std::string& file);

}  // namespace quill
