// --sweep: every combination as its own picture, identical to the same run made alone, with
// a contact sheet that a browser's HTML parser reads without complaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "cli_support.h"
#include "output/PngFile.h"
#include "output/Recipe.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

// Writes a settings file with CRLF line ends that names the style both in [start] and as its own
// section, with four steps and imageWidth and imageHeight of 0. Every test here starts from it,
// and a caller may name another style, such as lissajous.
std::string smallPictures(const TempDir& dir, const std::string& style = "sine") {
    const std::string ini = dir.file("s.ini");
    std::ofstream(ini, std::ios::binary) << "[start]\r\nstyle=" << style << "\r\n[" << style
                                         << "]\r\nsteps=4\r\nimageWidth=0\r\nimageHeight=0\r\n";
    return ini;
}

TEST(RenderSweep, AGridOfPicturesEachAsItsLoneRunWithAContactSheet) {
    TempDir dir;
    const std::string ini = smallPictures(dir);
    // Two sweeps of three values each make a 3 by 3 grid of nine pictures, and -j 3 lets three be
    // drawn at once. The values are spread evenly from FROM to TO inclusive, so eXstart=-2:-1:3
    // gives -2, -1.5 and -1.
    const RunResult r = runRenderer({"--settings", ini, "--set", "cb31=1", "--sweep", "tbSteps=2:6:3",
                                     "--sweep", "eXstart=-2:-1:3", "--out", dir.file("sweep"), "-j", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The output is captured, not a terminal, so no progress lines may appear on stderr.
    EXPECT_EQ(r.err.find("progress"), std::string::npos) << r.err;  // not a terminal
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir.file("sweep")))
        pictures += entry.path().extension() == ".png";
    EXPECT_EQ(pictures, 9);
    for (const char* steps : {"2", "4", "6"})
        for (const char* x : {"-2", "-1.5", "-1"}) {
            // Names join each NAME=value in sweep order with an underscore, e.g.
            // tbSteps=4_eXstart=-1.5.png.
            const std::string name = std::string("tbSteps=") + steps + "_eXstart=" + x + ".png";
            const std::string alone = dir.file("alone.png");
            // Each variation is drawn again alone, with its values passed as --set. The sweep says
            // tbSteps while the lone run sets steps, so both names must reach the same control for
            // the bytes to match.
            ASSERT_EQ(
                runRenderer({"--settings", ini, "--set", "cb31=1", "--set", std::string("steps=") + steps,
                             "--set", std::string("eXstart=") + x, "--png", alone})
                    .exitCode,
                0);
            EXPECT_EQ(slurp(dir.file("sweep/" + name)), slurp(alone)) << name;
        }

    const std::string sheet = slurp(dir.file("sweep/index.html"));
    // Every img src on the contact sheet must name a file in the sweep folder, and there must be
    // exactly one per picture.
    const std::regex img("<img src=\"([^\"]+)\"");
    int images = 0;
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), img); it != std::sregex_iterator();
         ++it, ++images)
        EXPECT_TRUE(fs::exists(dir.file("sweep/" + (*it)[1].str()))) << (*it)[1];
    EXPECT_EQ(images, 9);
    EXPECT_NE(sheet.find("<div class=\"caption\">tbSteps=4, eXstart=-1.5</div>"), std::string::npos);
    // xmllint's HTML parser reads the sheet; the paths are quoted for the shell, and its
    // complaints go to lint.txt, which must stay empty besides the exit status being 0.
    const std::string check =
        "xmllint --html --noout '" + dir.file("sweep/index.html") + "' 2>'" + dir.file("lint.txt") + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
    EXPECT_EQ(slurp(dir.file("lint.txt")), "");
}

TEST(RenderSweep, EveryPictureCarriesItsRecipe) {
    TempDir dir;
    const std::string ini = smallPictures(dir);
    // tbGrainStart is fixed by --set and tbGrainEnd takes 20 and 30; each picture's recipe must
    // hold cb31, its own end and the fixed start.
    const RunResult r = runRenderer({"--settings", ini, "--set", "cb31=1", "--set", "tbGrainStart=6",
                                     "--sweep", "tbGrainEnd=20:30:2", "--out", dir.file("sweep")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const int end : {20, 30}) {
        const std::string picture = dir.file("sweep/tbGrainEnd=" + std::to_string(end) + ".png");
        // An empty result means the picture carries no recipe, which fails the test.
        const std::optional<std::string> text = readPngRecipe(picture);
        ASSERT_TRUE(text) << picture;
        const Recipe recipe = parseRecipe(*text);
        EXPECT_EQ(recipe.run, RecipeRun::Complete);
        EXPECT_TRUE(recipe.cb31);
        EXPECT_EQ(recipe.grainEnd, end);
        // The settings text inside the recipe uses the short name grainStart.
        EXPECT_NE(recipe.settings.find("grainStart=6"), std::string::npos);
        // Drawn again from the picture alone, the same bytes.
        ASSERT_EQ(runRenderer({"--settings", picture, "--png", dir.file("again.png")}).exitCode, 0);
        EXPECT_EQ(readPng(dir.file("again.png")).pixels, readPng(picture).pixels) << picture;
    }
}

TEST(RenderSweep, CommandsForAJobRunnerOnePerVariation) {
    TempDir dir;
    const std::string ini = smallPictures(dir);
    // --sweep-commands prints one command line per variation instead of drawing. 0:8:3 gives 0, 4
    // and 8, so three lines; the contact sheet is still written but no picture is.
    const RunResult r = runRenderer({"--settings", ini, "--sweep", "comboEllipseWidth=0:8:3", "--out",
                                     dir.file("sweep"), "--sweep-commands"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" --settings " + ini + " --set comboEllipseWidth=4 --png " + dir.file("sweep") +
                         "/comboEllipseWidth=4.png --replace-links --quiet --threads 1\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
    EXPECT_TRUE(fs::exists(dir.file("sweep/index.html")));
    EXPECT_FALSE(fs::exists(dir.file("sweep/comboEllipseWidth=0.png")));
}

TEST(RenderSweep, AFailedVariationIsNamedAndTheOthersAreDrawn) {
    TempDir dir;
    const std::string ini = smallPictures(dir, "lissajous");
    // lissaDelta=0:2:3 gives 0, 1 and 2. Only 0 fails, with a division by zero; the run exits 1,
    // reports the failed variation under its tb name, draws the others and marks the failure on
    // the sheet.
    const RunResult r =
        runRenderer({"--settings", ini, "--sweep", "lissaDelta=0:2:3", "--out", dir.file("sweep")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("quillora-render: tbLissaDelta=0.png: Floating point division by zero"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 of 3 variations failed"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.file("sweep/tbLissaDelta=0.png")));
    EXPECT_TRUE(fs::exists(dir.file("sweep/tbLissaDelta=2.png")));
    EXPECT_NE(slurp(dir.file("sweep/index.html")).find("failed"), std::string::npos);
}

TEST(RenderSweep, BadSweepsExitWithTwoBeforeDrawing) {
    TempDir dir;
    const std::string ini = smallPictures(dir);
    const std::string out = dir.file("sweep");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {{"--sweep", "tbSteps=1:5", "--out", out}, "--sweep takes NAME=FROM:TO:COUNT"},
        {{"--sweep", "tbSteps=1:5:0", "--out", out}, "--sweep takes NAME=FROM:TO:COUNT"},
        {{"--sweep", "tbSteps=1:5:3"}, "give --out DIR"},
        {{"--sweep", "tbSteps=1:5:3", "--png", "x.png", "--out", out}, "does not go with --png"},
        {{"--sweep", "tbStpes=1:5:3", "--out", out}, "unknown setting 'tbStpes'; did you mean tbSteps"},
        {{"--sweep", "tbSteps=0:5:3", "--out", out}, "tbSteps takes a whole number from 1 to 200, not '0'"},
        {{"--sweep", "tbSteps=1:2:3", "--out", out}, "would take the value 2 twice"},
        {{"--sweep", "eXstart=a:2:3", "--out", out}, "FROM and TO are numbers"},
        {{"--sweep", "steps=1:5:2", "--sweep", "tbSteps=1:5:2", "--out", out},
         "change the same control, tbSteps"},
        {{"--sweep", "a=1:2:2", "--sweep", "b=1:2:2", "--sweep", "c=1:2:2", "--out", out},
         "one or two --sweep"},
        {{"-j", "0", "--sweep", "tbSteps=1:5:3", "--out", out}, "-j takes the number of pictures"},
        {{"-j", "2", "--png", "x.png"}, "-j goes with --sweep"},
    };
    // Each row must exit 2 with its message and leave no --out folder, so every check happens
    // before anything is written. For instance three whole values between 1 and 2 cannot all
    // differ, hence the "twice" message.
    for (const auto& row : rows) {
        std::vector<std::string> args = {"--settings", ini};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const RunResult r = runRenderer(args);
        EXPECT_EQ(r.exitCode, 2) << row.says;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out)) << row.says;
    }
}

}  // namespace
}  // namespace quill::test
