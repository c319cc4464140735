// The example recipes of examples/: each renders to a dense picture, the README's gallery
// picture of it is exactly the file a fresh render gives, recipe included, and that recipe
// or the example opened in the window's core draws the same picture.
#include "studio/Examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_support.h"
#include "engine/Canvas.h"
#include "output/PngFile.h"
#include "output/Recipe.h"
#include "studio/Studio.h"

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

    EXPECT_GE(coverage(readPng(png)), 0.08) << name << " is too faint";
    // The whole file: its recipe names the program's version, so a new version remakes it.
    EXPECT_TRUE(slurp(png) == slurp((kGallery / (name + ".png")).string()))
        << "docs/gallery/" << name << ".png is not a fresh render: run scripts/render-gallery.sh";
}

// The gallery's picture opened as a recipe by the renderer is drawn again, file for file.
TEST_P(Example, TheGalleryPictureCarriesItsRecipe) {
    const std::string shown = (kGallery / (GetParam() + ".png")).string();
    const std::optional<std::string> text = readPngRecipe(shown);
    ASSERT_TRUE(text) << shown << " carries no recipe";
    EXPECT_EQ(parseRecipe(*text).run, RecipeRun::Complete);
    TempDir tmp;
    const RunResult r = runRenderer({"--settings", shown, "--png", tmp.file("again.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(slurp(tmp.file("again.png")) == slurp(shown));
}

// In the window's core: over a picture already drawn, Open example and Draw give the
// gallery's picture, and so does File > Open of the gallery's picture.
TEST_P(Example, OpensInTheWindowAndDrawsTheGalleryPicture) {
    const std::string name = GetParam();
    const Bitmap shown = readPng((kGallery / (name + ".png")).string());
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    studio.panel().trackBar("tbSteps").setPosition(4);
    auto draw = [&] { ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); })) << host.messages.back(); };
    draw();

    const std::vector<ExampleRecipe> examples = listExamples(kExamples.string());
    const auto example =
        std::find_if(examples.begin(), examples.end(), [&](const auto& e) { return e.name == name; });
    ASSERT_NE(example, examples.end());
    ASSERT_TRUE(studio.guarded([&] { openExample(studio, *example); })) << host.messages.back();
    draw();
    EXPECT_TRUE(studio.canvas().bitmap.pixels == shown.pixels) << "Open example " << name;

    ASSERT_TRUE(studio.guarded([&] { studio.openFile((kGallery / (name + ".png")).string()); }))
        << host.messages.back();
    draw();
    EXPECT_TRUE(studio.canvas().bitmap.pixels == shown.pixels)
        << "File > Open docs/gallery/" << name << ".png";
}

INSTANTIATE_TEST_SUITE_P(Recipes, Example, ::testing::ValuesIn(exampleNames()), [](const auto& info) {
    std::string n = info.param;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

}  // namespace
}  // namespace quill::test
