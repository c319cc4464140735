// The renderer's plotter export: --plot-svg and --plot-stats with the plot options, a plot
// file given back as --settings, and a sweep's plot files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"
#include "output/Recipe.h"
#include "plot/PlotRecipe.h"
#include "plot/PlotSvg.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

std::string smallSettings(const TempDir& dir) {
    const std::string ini = dir.file("s.ini");
    std::ofstream(ini, std::ios::binary)
        << "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=6\r\nimageWidth=0\r\nimageHeight=0\r\n";
    return ini;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The options reach the file: the page, its turn and the pens' layers; the report is printed
// with the file's own byte count; the same command gives the same bytes.
TEST(RenderPlot, TheOptionsShapeTheFileAndTheReportIsPrinted) {
    TempDir dir;
    const std::string ini = smallSettings(dir);
    struct Case {
        std::vector<std::string> options;
        const char* width;
        const char* height;
        std::size_t layers;
    };
    const Case cases[] = {
        {{}, "210mm", "297mm", 1},
        {{"--page", "A3", "--landscape", "--margin", "20"}, "420mm", "297mm", 1},
        {{"--pens", "#000000:0.3:black,#c00000:0.5:red", "--plot-mode", "rails"}, "210mm", "297mm", 2},
        {{"--pens-from-run", "3", "--page", "150x100", "--tolerance", "0.1", "--spacing", "0"},
         "150mm",
         "100mm",
         3},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--settings", ini, "--plot-svg", dir.file("p.svg"), "--plot-stats"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult r = runRenderer(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string file = slurp(dir.file("p.svg"));
        EXPECT_NE(file.find(std::string("width=\"") + c.width + "\" height=\"" + c.height + "\""),
                  std::string::npos)
            << c.width;
        EXPECT_EQ(count(file, "inkscape:groupmode=\"layer\""), c.layers);
        EXPECT_NE(r.out.find("Total"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::to_string(file.size())), std::string::npos) << r.out;
        ASSERT_EQ(runRenderer(std::vector<std::string>(args.begin(), args.end())).exitCode, 0);
        EXPECT_EQ(slurp(dir.file("p.svg")), file);
    }
}

// A plot file's recipe holds the run and the plot options: given back as the settings, it
// draws the same file again, and its options can still be changed.
TEST(RenderPlot, APlotFileGivenAsTheSettingsGivesTheSameFile) {
    TempDir dir;
    const std::string ini = smallSettings(dir);
    ASSERT_EQ(runRenderer({"--settings", ini, "--set", "cb31=1", "--plot-svg", dir.file("a.svg"),
                           "--pens-from-run", "2", "--plot-mode", "rails", "--margin", "15"})
                  .exitCode,
              0);
    const RunResult again = runRenderer({"--settings", dir.file("a.svg"), "--plot-svg", dir.file("b.svg")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(slurp(dir.file("b.svg")), slurp(dir.file("a.svg")));
    // The picture is the run's too.
    ASSERT_EQ(runRenderer({"--settings", ini, "--set", "cb31=1", "--png", dir.file("a.png")}).exitCode, 0);
    ASSERT_EQ(runRenderer({"--settings", dir.file("a.svg"), "--png", dir.file("b.png")}).exitCode, 0);
    EXPECT_EQ(slurp(dir.file("b.png")), slurp(dir.file("a.png")));

    ASSERT_EQ(
        runRenderer({"--settings", dir.file("a.svg"), "--plot-svg", dir.file("c.svg"), "--margin", "30"})
            .exitCode,
        0);
    const std::optional<std::string> recipe = readPlotSvgRecipe(slurp(dir.file("c.svg")));
    ASSERT_TRUE(recipe);
    const std::optional<PlotOptions> options = plotOptionsInSettings(parseRecipe(*recipe).settings);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->margin, 30);
    EXPECT_EQ(options->mode, PlotMode::Rails);
    EXPECT_EQ(options->pensFromRun, 2);

    // An SVG without a recipe is refused.
    std::ofstream(dir.file("plain.svg")) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    const RunResult plain = runRenderer({"--settings", dir.file("plain.svg"), "--plot-stats"});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_NE(plain.err.find("carries no QuIlLora recipe"), std::string::npos) << plain.err;
}

// Each picture of a sweep writes its plot file beside it, the file its lone run writes.
TEST(RenderPlot, ASweepWritesEachPicturesPlotFile) {
    TempDir dir;
    const std::string ini = smallSettings(dir);
    const RunResult r =
        runRenderer({"--settings", ini, "--sweep", "tbSteps=3:5:2", "--sweep-plot", "--pens",
                     "#000000:0.3:black,#0000c0:0.3:blue", "--out", dir.file("sweep"), "-j", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* steps : {"3", "5"}) {
        const std::string name = std::string("tbSteps=") + steps;
        ASSERT_TRUE(fs::exists(dir.file("sweep/" + name + ".png"))) << name;
        ASSERT_EQ(runRenderer({"--settings", ini, "--pens", "#000000:0.3:black,#0000c0:0.3:blue", "--set",
                               name, "--plot-svg", dir.file("alone.svg")})
                      .exitCode,
                  0);
        EXPECT_EQ(slurp(dir.file("sweep/" + name + ".plot.svg")), slurp(dir.file("alone.svg"))) << name;
    }
}

}  // namespace
}  // namespace quill::test
