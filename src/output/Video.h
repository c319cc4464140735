#pragma once
// Frame pictures into one video file through the ffmpeg program, run with an argument
// vector (never through a shell). The renderer's --video and the window's animation export
// share it.
#include <optional>
#include <string>

namespace quill {

enum class VideoFormat { Mp4, Webm, Gif };

// By the file's extension, any letter case: .mp4, .webm, .gif; nullopt for another.
std::optional<VideoFormat> videoFormatFor(const std::string& file);

// A frame picture's name in a folder of frames: frame_0001.png, frame_0002.png, ... (the
// renderer's --frames-png and the window's PNG frames).
std::string framePictureName(int frame);

// The full path of an executable `name` on PATH; "" when there is none.
std::string findOnPath(const std::string& name);

// The frames of one video, in a folder of the renderer's private work folder (which goes
// away with it, also on a signal).
class FrameFolder {
public:
    // Creates dir. Throws FileError when it cannot be made.
    explicit FrameFolder(std::string dir);
    // The next frame's picture name: frame_000001.png, frame_000002.png, ...
    std::string nextFrame();
    int frames() const { return frames_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    int frames_ = 0;
};

// Encodes the folder's frames, in order, at fps pictures a second: H.264 in yuv420p for .mp4,
// VP9 for .webm, a GIF with a palette made from the frames. ffmpeg writes into the frames'
// folder; the finished video is then copied to `file` through an AtomicFile, so a failure
// leaves no half-written file under the name. Throws FileError (with ffmpeg's own message
// when it failed).
// Copies the file `from` to `to` through an AtomicFile: `to` holds the whole copy or what it
// held before. Throws FileError naming the file and the reason.
void copyFileIntoPlace(const std::string& from, const std::string& to);

void encodeVideo(const std::string& ffmpeg, const FrameFolder& frames, VideoFormat format, int fps,
                 const std::string& file);

}  // namespace quill
