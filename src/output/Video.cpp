#include "output/Video.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Errors.h"
#include "base/FileIo.h"

extern char** environ;

namespace fs = std::filesystem;

namespace quill {
namespace {

std::string lowerExtension(const std::string& file) {
    std::string ext = fs::path(file).extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext;
}

// Runs argv[0] with its arguments, standard input from /dev/null and standard error into
// logFile; returns its exit status (127 when it could not be started).
int runProgram(const std::vector<std::string>& args, const std::string& logFile) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return 127;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string lastLines(const std::string& file) {
    std::string text;
    int err = 0;
    if (readRegularFile(file, text, err) != ReadOutcome::Read) return "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
    return text;
}

}  // namespace

void copyFileIntoPlace(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw FileError(ioErrorText(from, errno));
    AtomicFile target(to);
    int e = target.open();
    std::vector<char> buf(1 << 20);
    while (e == 0) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            e = errno;
            break;
        }
        if (n == 0) {
            e = target.commit();
            break;
        }
        e = target.write(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    }
    ::close(in);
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
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos) return "";
        rest.remove_prefix(colon + 1);
    }
}

FrameFolder::FrameFolder(std::string dir) : dir_(std::move(dir)) {
    if (::mkdir(dir_.c_str(), 0700) != 0) throw FileError(ioErrorText(dir_, errno));
}

std::string FrameFolder::nextFrame() {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", ++frames_);
    return (fs::path(dir_) / name).string();
}

void encodeVideo(const std::string& ffmpeg, const FrameFolder& frames, VideoFormat format, int fps,
                 const std::string& file) {
    // The extension tells ffmpeg the container.
    const std::string encoded =
        (fs::path(frames.dir()) / ("video" + fs::path(file).extension().string())).string();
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
            args.insert(args.end(), {"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-b:v", "0", "-crf", "31",
                                     "-row-mt", "1", "-f", "webm"});
            break;
        case VideoFormat::Gif:
            args.insert(args.end(), {"-filter_complex", "[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse",
                                     "-loop", "0", "-f", "gif"});
            break;
    }
    args.push_back(encoded);

    const std::string log = (fs::path(frames.dir()) / "ffmpeg.log").string();
    const int status = runProgram(args, log);
    if (status != 0) {
        const std::string said = lastLines(log);
        throw FileError("ffmpeg could not make the video " + file + " (exit status " +
                        std::to_string(status) + ")" + (said.empty() ? "" : ":\n" + said));
    }
    copyFileIntoPlace(encoded, file);
}

}  // namespace quill
