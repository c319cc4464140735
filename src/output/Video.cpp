/*
 * Turns a folder of numbered PNG frames into one video by running ffmpeg as a child process, then
 * copies the result to its destination through an AtomicFile. FrameFolder creates the folder and
 * hands out frame_000001.png, frame_000002.png, ... in order. encodeVideo must run after every
 * frame is written, because ffmpeg reads the frames from number 1 by that same six-digit pattern.
 * videoFormatFor picks the format from the target's extension, and the format picks the encoder
 * arguments. ffmpeg's standard error goes into a log in the frame folder, and its tail becomes the
 * error text on failure.
 */
#include "output/Video.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/ChildProcess.h"
#include "base/Errors.h"
#include "base/FileIo.h"

namespace fs = std::filesystem;

namespace quill {
namespace {

std::string lowerExtension(const std::string& file) {
    std::string ext = fs::path(file).extension().string();
    // The cast to unsigned char keeps non-ASCII bytes out of tolower's undefined range; ".MP4"
    // becomes ".mp4".
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext;
}

// Runs argv[0] with its arguments, standard input and output on /dev/null and standard error
// into logFile; returns its exit status (127 when it could not be started). ffmpeg writes only
// into the renderer's work folder, so should the renderer die first it is simply killed.
int runProgram(const std::vector<std::string>& args, const std::string& logFile) {
    const int nothingIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int nothingOut = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // If any of the three opens failed, the child is not started and the result is 127.
    const pid_t pid = nothingIn < 0 || nothingOut < 0 || log < 0
                          ? -1
                          : startChild(args, nothingIn, nothingOut, log, SIGKILL);
    // The parent closes its copies of the three descriptors whether or not the child started; a
    // failed open's -1 is skipped.
    for (int fd : {nothingIn, nothingOut, log})
        if (fd >= 0) ::close(fd);
    if (pid < 0) return 127;
    const int status = waitChild(pid);
    // A normal exit gives its code; otherwise the result is 128 plus the signal number, so SIGKILL
    // (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string lastLines(const std::string& file) {
    std::string text;
    int err = 0;
    // Any outcome other than a full read gives "", and the error message then carries no ffmpeg
    // text.
    if (readRegularFile(file, text, err) != ReadOutcome::Read) return "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Trailing newlines are trimmed first, and only the last 600 characters are kept: a
    // 1000-character log gives "..." plus its final 600.
    if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
    return text;
}

}  // namespace

void copyFileIntoPlace(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw FileError(ioErrorText(from, errno));
    AtomicFile target(to);
    // A failed open leaves e nonzero, so the loop never runs and the error is thrown after the
    // input is closed.
    int e = target.open();
    std::vector<char> buf(1 << 20);
    while (e == 0) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        // A read interrupted by a signal is retried rather than treated as an error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            e = errno;
            break;
        }
        if (n == 0) {
            // End of input: the commit's result decides whether the copy succeeded.
            e = target.commit();
            break;
        }
        e = target.write(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    }
    ::close(in);
    // Errors from reading, writing or committing are all reported against `to`.
    if (e != 0) throw FileError(ioErrorText(to, e));
}

std::optional<VideoFormat> videoFormatFor(const std::string& file) {
    const std::string ext = lowerExtension(file);
    if (ext == ".mp4") return VideoFormat::Mp4;
    if (ext == ".webm") return VideoFormat::Webm;
    if (ext == ".gif") return VideoFormat::Gif;
    return std::nullopt;
}

std::string framePictureName(int frame) {
    char digits[16];
    // "%04d" pads to at least four digits: frame 7 gives frame_0007.png, and frame 12345 gives
    // frame_12345.png.
    std::snprintf(digits, sizeof digits, "%04d", frame);
    return "frame_" + std::string(digits) + ".png";
}

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::string_view rest(path);
    while (true) {
        const auto colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        // An empty PATH entry (leading, trailing or "::") stands for the current directory.
        if (dir.empty()) dir = ".";
        std::string candidate = dir;
        candidate += '/';
        candidate += name;
        struct stat st {};
        // Only an executable regular file matches, so directories of that name are skipped.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // The last entry has no colon after it, so the search ends here.
        if (colon == std::string_view::npos) return "";
        rest.remove_prefix(colon + 1);
    }
}

FrameFolder::FrameFolder(std::string dir) : dir_(std::move(dir)) {
    // Mode 0700 limits the folder to its owner; a folder that already exists also fails.
    if (::mkdir(dir_.c_str(), 0700) != 0) throw FileError(ioErrorText(dir_, errno));
}

std::string FrameFolder::nextFrame() {
    char name[32];
    // Pre-increment makes the first frame number 1, which matches "-start_number 1" in
    // encodeVideo.
    std::snprintf(name, sizeof name, "frame_%06d.png", ++frames_);
    return (fs::path(dir_) / name).string();
}

void encodeVideo(const std::string& ffmpeg, const FrameFolder& frames, VideoFormat format, int fps,
                 const std::string& file) {
    // The extension tells ffmpeg the container.
    const std::string encoded =
        (fs::path(frames.dir()) / ("video" + fs::path(file).extension().string())).string();
    // "-y" overwrites an earlier encoded file, "-nostdin" keeps ffmpeg from reading input, and
    // "-loglevel error" leaves only errors in the log.
    std::vector<std::string> args = {ffmpeg,
                                     "-hide_banner",
                                     "-loglevel",
                                     "error",
                                     "-nostdin",
                                     "-y",
                                     "-framerate",
                                     std::to_string(fps),
                                     "-start_number",
                                     "1",
                                     "-i",
                                     (fs::path(frames.dir()) / "frame_%06d.png").string()};
    switch (format) {
        case VideoFormat::Mp4:
            // Players want even sizes for yuv420p; every picture size offered is even already.
            args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-pix_fmt",
                                     "yuv420p", "-movflags", "+faststart", "-f", "mp4"});
            break;
        case VideoFormat::Webm:
            // "-b:v 0" together with "-crf" selects VP9's constant-quality mode.
            args.insert(args.end(), {"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-b:v", "0", "-crf", "31",
                                     "-row-mt", "1", "-f", "webm"});
            break;
        case VideoFormat::Gif:
            // The input is split in two: one copy builds a palette and the other is mapped onto
            // it. "-loop 0" repeats the GIF forever.
            args.insert(args.end(), {"-filter_complex", "[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse",
                                     "-loop", "0", "-f", "gif"});
            break;
    }
    args.push_back(encoded);

    const std::string log = (fs::path(frames.dir()) / "ffmpeg.log").string();
    const int status = runProgram(args, log);
    // A status of 127 here also covers an ffmpeg that could not be started.
    if (status != 0) {
        const std::string said = lastLines(log);
        throw FileError("ffmpeg could not make the video " + file + " (exit status " +
                        std::to_string(status) + ")" + (said.empty() ? "" : ":\n" + said));
    }
    // The copy happens only after ffmpeg succeeded.
    copyFileIntoPlace(encoded, file);
}

}  // namespace quill
