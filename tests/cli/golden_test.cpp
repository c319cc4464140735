// The renderer's pictures against the golden files of tests/data/golden, pixel for pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_support.h"
#include "output/PngFile.h"

namespace quill::test {
namespace {

// One row of cases.txt: the name chooses both the golden picture name.png and the test's name, and
// args are passed to the renderer ahead of the test's own --threads and --png.
struct GoldenCase {
    std::string name;
    std::vector<std::string> args;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

// Lines that are empty or start with '#' are skipped. The first word is the name and the rest are
// arguments. A word starting with '@' becomes a path in the golden folder, so "@x.curve" is read
// as <dir>x.curve. If cases.txt cannot be opened, the loop never runs and no cases are made.
std::vector<GoldenCase> loadCases() {
    const std::string dir = std::string(QUILL_TEST_DATA_DIR) + "/golden/";
    std::ifstream in(dir + "cases.txt");
    std::vector<GoldenCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        GoldenCase c;
        words >> c.name;
        for (std::string w; words >> w;) c.args.push_back(w[0] == '@' ? dir + w.substr(1) : w);
        cases.push_back(std::move(c));
    }
    return cases;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

// On one thread and on several: the picture does not depend on them.
TEST_P(Golden, RenderMatchesThePictureOnFile) {
    const GoldenCase& c = GetParam();
    const Bitmap want = readPng(std::string(QUILL_TEST_DATA_DIR) + "/golden/" + c.name + ".png");
    // Each case is rendered on 1 and on 3 threads, and both must match the same file.
    for (const char* threads : {"1", "3"}) {
        TempDir tmp;
        const std::string png = tmp.file(c.name + ".png");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--threads", threads, "--png", png});
        const RunResult r = runRenderer(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;

        const Bitmap got = readPng(png);
        // Sizes are asserted first because the byte loop reads want.pixels at got's indices.
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < got.pixels.size(); ++i) differing += got.pixels[i] != want.pixels[i];
        EXPECT_EQ(differing, 0u) << "bytes differ from the golden picture " << c.name << " on " << threads
                                 << " threads";
    }
}

// The case name becomes the gtest test name, so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, Golden, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quill::test
