// The example recipes of examples/: each renders to a dense picture, and the README's
// gallery picture of it is exactly what a fresh render gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_support.h"
#include "output/PngFile.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(QUILL_SOURCE_DIR) / "examples";
const fs::path kGallery = fs::path(QUILL_SOURCE_DIR) / "docs" / "gallery";

std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kExamples))
        if (e.path().extension() == ".ini") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Share of pixels that differ from white by at least 32 in some channel.
double coverage(const Bitmap& b) {
    std::size_t marked = 0;
    for (std::size_t i = 0; i + 2 < b.pixels.size(); i += 3)
        marked += std::min({b.pixels[i], b.pixels[i + 1], b.pixels[i + 2]}) <= 255 - 32;
    return double(marked) / (double(b.width) * double(b.height));
}

TEST(Examples, AtLeastEightAcrossEveryStyle) {
    const std::vector<std::string> names = exampleNames();
    EXPECT_GE(names.size(), 8u);
    std::vector<std::string> styles;
    for (const std::string& n : names) {
        const std::string text = slurp((kExamples / (n + ".ini")).string());
        const auto at = text.find("\nstyle=");
        ASSERT_NE(at, std::string::npos) << n;
        styles.push_back(text.substr(at + 7, text.find_first_of("\r\n", at + 7) - (at + 7)));
    }
    for (const char* s : {"sine", "tan", "line", "circles", "ellipses", "lissajous", "test", "vondu1383"})
        EXPECT_NE(std::find(styles.begin(), styles.end(), s), styles.end()) << "no example in style " << s;
}

class Example : public ::testing::TestWithParam<std::string> {};

TEST_P(Example, RendersDenseAndMatchesTheGallery) {
    const std::string name = GetParam();
    TempDir tmp;
    const std::string png = tmp.file(name + ".png");
    std::vector<std::string> args{"--settings", (kExamples / (name + ".ini")).string()};
    const fs::path curve = kExamples / (name + ".curve");
    if (fs::exists(curve)) args.insert(args.end(), {"--path", curve.string()});
    args.insert(args.end(), {"--png", png});
    const RunResult r = runRenderer(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const Bitmap got = readPng(png);
    EXPECT_GE(coverage(got), 0.08) << name << " is too faint";
    const Bitmap shown = readPng((kGallery / (name + ".png")).string());
    EXPECT_EQ(got.width, shown.width);
    EXPECT_EQ(got.height, shown.height);
    EXPECT_TRUE(got.pixels == shown.pixels)
        << "docs/gallery/" << name << ".png is not a fresh render: run scripts/render-gallery.sh";
}

INSTANTIATE_TEST_SUITE_P(Recipes, Example, ::testing::ValuesIn(exampleNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
}  // namespace quill::test
