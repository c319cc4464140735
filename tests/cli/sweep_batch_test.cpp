// A sweep draws several variations in one process: each picture (and plot file) must still be
// the bytes of its printed command run alone, whatever ran before it in that process, and the
// folder must hold only whole files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/Sweep.h"
#include "cli_support.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = slurp(entry.path().string());
    return files;
}

TEST(RenderSweepBatch, EveryFileIsTheBytesOfItsPrintedCommandRunAlone) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        int files;  // pictures and plot files
    } cases[] = {
        // The picture's size changes from one run to the next inside one process.
        {"values", {"--sweep", "imageWidth=0:1:2", "--sweep", "tbSteps=2:6:3"}, 6},
        {"randomise", {"--sweep", "randomise=7:12:6"}, 6},
        {"plots", {"--set", "cb31=1", "--sweep", "tbGrainEnd=10:30:3", "--sweep-plot"}, 6},
    };
    for (const auto& c : cases) {
        for (const char* jobs : {"1", "2"}) {
            SCOPED_TRACE(std::string(c.what) + ", jobs " + jobs);
            TempDir dir;
            const std::string ini = dir.file("s.ini");
            std::ofstream(ini, std::ios::binary)
                << "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=4\r\nimageWidth=0\r\nimageHeight=0\r\n";
            std::vector<std::string> args = {"--settings", ini, "--out", dir.file("sweep"), "-j", jobs};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const RunResult r = runRenderer(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const std::map<std::string, std::string> swept = filesIn(dir.file("sweep"));
            args.push_back("--sweep-commands");
            const RunResult commands = runRenderer(args);
            ASSERT_EQ(commands.exitCode, 0) << commands.err;
            ASSERT_EQ(commands.out.find('\''), std::string::npos) << commands.out;  // plain words
            std::istringstream lines(commands.out);
            int files = 0;
            for (std::string line; std::getline(lines, line);) {
                std::vector<std::string> argv = words(line);
                ASSERT_GT(argv.size(), 1u);
                argv.erase(argv.begin());  // the program, which runRenderer supplies
                const RunResult alone = runRenderer(argv);
                ASSERT_EQ(alone.exitCode, 0) << line << "\n" << alone.err;
                for (std::size_t i = 0; i + 1 < argv.size(); ++i) {
                    if (argv[i] != "--png" && argv[i] != "--plot-svg") continue;
                    const std::string name = fs::path(argv[i + 1]).filename().string();
                    ASSERT_TRUE(swept.count(name)) << name;
                    EXPECT_EQ(swept.at(name), slurp(argv[i + 1])) << name;
                    ++files;
                }
            }
            EXPECT_EQ(files, c.files);
            // Whole files only: the pictures, their plots and the contact sheet.
            EXPECT_EQ(swept.size(), static_cast<std::size_t>(c.files) + 1);
            for (const auto& [name, bytes] : swept) EXPECT_NE(name[0], '.') << name;
        }
    }
}

// The batch tells the sweep which variation each message belongs to, and reports each one
// finished only at the end, after the folder's sync.
TEST(RenderSweepBatch, MarksEachVariationAndReportsThemAfterTheLast) {
    std::ostringstream err;
    std::vector<std::vector<std::string>> seen;
    const int status = runSweepBatch(
        {"2", "a", "b", "0", "1", "fail"},
        [&](const std::vector<std::string>& one) {
            seen.push_back(one);
            err << "ran " << one.size() << "\n";
            return one == std::vector<std::string>{"fail"} ? 1 : 0;
        },
        err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"a", "b"}, {}, {"fail"}}));
    const std::string m(1, kBatchMark);
    EXPECT_EQ(err.str(), m + "variation 0\nran 2\n" + m + "variation 1\nran 0\n" + m +
                             "variation 2\nran 1\n" + m + "finished 0 0\n" + m + "finished 1 0\n" + m +
                             "finished 2 1\n");
}

TEST(RenderSweepBatch, ArgumentsThatAreNotCountedListsAreRefused) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"3", "a"}, {"x"}, {"-1"}, {"1", "a", "2", "b"}}) {
        std::ostringstream err;
        int runs = 0;
        EXPECT_EQ(runSweepBatch(
                      args, [&](const std::vector<std::string>&) { return ++runs, 0; }, err),
                  2);
        EXPECT_EQ(runs, 0);
        EXPECT_NE(err.str().find("--sweep-batch takes counted argument lists"), std::string::npos);
    }
}

}  // namespace
}  // namespace quill::test
