// Stopping the renderer stops everything it started: a sweep's runs and ffmpeg end with it,
// whether it is killed outright or asked to stop, and leave no temporary file.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

// While one lives, the processes the renderer leaves behind become this process's children,
// so that the test can wait for each and learn how it ended.
class Subreaper {
public:
    Subreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Subreaper() {
        reapAll();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    // Waits for every process left and returns their wait statuses.
    static std::vector<int> reapAll() {
        std::vector<int> statuses;
        int status = 0;
        while (::waitpid(-1, &status, 0) > 0) statuses.push_back(status);
        return statuses;
    }
};

// The renderer in the background, its work folder in tmp, with path before PATH.
pid_t startRenderer(const std::vector<std::string>& args, const std::string& tmp,
                    const std::string& path = "") {
    RendererArgv argv(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        if (!path.empty()) ::setenv("PATH", (path + ":" + std::getenv("PATH")).c_str(), 1);
        argv.exec();
    }
    return pid;
}

// The renderer's children, once it has `count` of them (an empty list when it ended first).
std::vector<pid_t> childrenOnceStarted(pid_t pid, std::size_t count) {
    const std::string list = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    const timespec pause{0, 5'000'000};
    for (;;) {
        std::vector<pid_t> children;
        std::ifstream in(list);
        if (!in) return {};
        for (pid_t child = 0; in >> child;) children.push_back(child);
        if (children.size() >= count) return children;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return {};
        ::nanosleep(&pause, nullptr);
    }
}

std::string slowPictures(const TempDir& dir) {
    const std::string ini = dir.file("slow.ini");
    std::ofstream(ini, std::ios::binary)
        << "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=200\r\n"
           "imageWidth=26\r\nimageHeight=26\r\nAnimationNumberOfFrames=2\r\n";
    return ini;
}

int temporaryFiles(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) n += e.path().extension() == ".tmp";
    return n;
}

struct StopCase {
    const char* name;
    int signal;
    bool video;
};

class StoppedRenderer : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedRenderer, LeavesNoProcessOrTemporaryFileBehind) {
    const StopCase& c = GetParam();
    TempDir dir;
    const std::string ini = slowPictures(dir);
    // An ffmpeg that would go on for far longer than the test.
    const std::string bin = dir.file("bin");
    fs::create_directory(bin);
    std::ofstream(bin + "/ffmpeg") << "#!/bin/sh\nexec sleep 30\n";
    fs::permissions(bin + "/ffmpeg", fs::perms::owner_all);
    const std::string out = dir.file("out"), tmp = dir.file("tmp");
    fs::create_directory(tmp);
    Subreaper reaper;
    const pid_t renderer =
        c.video ? startRenderer({"--settings", ini, "--frames", "--video", dir.file("v.mp4"), "--out", out},
                                tmp, bin)
                : startRenderer({"--settings", ini, "--sweep", "tbSteps=190:200:4", "--out", out, "-j", "2"},
                                tmp);
    const std::vector<pid_t> children = childrenOnceStarted(renderer, c.video ? 1 : 2);
    ASSERT_FALSE(children.empty());
    ::kill(renderer, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(renderer, &status, 0), renderer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
    if (c.signal != SIGKILL) {
        // Asked to stop, the renderer waited for its children: none is left now.
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    }
    // Killed outright, it could not wait: its children learn of its death from the kernel
    // and are stopped by a signal rather than finishing their work (or, not yet started,
    // find their parent gone and end at once).
    for (const int left : Subreaper::reapAll())
        EXPECT_TRUE(WIFSIGNALED(left) || (WIFEXITED(left) && WEXITSTATUS(left) == 127)) << left;
    EXPECT_EQ(temporaryFiles(out), 0);
    EXPECT_FALSE(fs::exists(dir.file("v.mp4")));
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRenderer,
                         ::testing::Values(StopCase{"sweepKilled", SIGKILL, false},
                                           StopCase{"sweepTerminated", SIGTERM, false},
                                           StopCase{"sweepInterrupted", SIGINT, false},
                                           StopCase{"videoKilled", SIGKILL, true},
                                           StopCase{"videoTerminated", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader that has gone away (a pipe whose other end is closed) makes writing fail with
// EPIPE; the renderer says so and exits 1 instead of dying of SIGPIPE.
TEST(ClosedOutput, IsReportedAsABrokenPipe) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const std::string errFile = dir.file("stderr");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(e, 2);
        ::setenv("TMPDIR", dir.path().c_str(), 1);
        ::execl(QUILL_RENDER_EXE, QUILL_RENDER_EXE, "--list-settings", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(slurp(errFile), "quillora-render: Broken pipe: standard output\n");
}

}  // namespace
}  // namespace quill::test
