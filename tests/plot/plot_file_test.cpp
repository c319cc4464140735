// The plot file and its report: real consumers read it at the page's size, the same run gives
// the same bytes, the recipe comes back byte for byte, and the report's figures are the
// lines' own.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "PlotFixtures.h"
#include "output/SvgConsumers.h"
#include "plot/PenPath.h"
#include "plot/Plot.h"
#include "plot/PlotRecipe.h"
#include "plot/PlotSvg.h"

namespace quill {
namespace {

using test::fileBytes;
using test::PlotTempDir;
using test::recordRun;
using test::runQuietly;
using LD = long double;

// The recipe text handed to every plot built here; the recipe tests below compare what comes back
// against strings like it.
const std::string kRecipe = "QuIlLora recipe 1\nrun=complete\n";

// Counts overlapping matches, because each search restarts one character after the last hit: "aa"
// in "aaa" counts 2. An empty needle matches at every position up to the end, so it counts the
// text's length plus one.
long occurrences(const std::string& text, const std::string& what) {
    long n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A PNG's width and height from its header chunk.
std::pair<int, int> pngSize(const std::string& png) {
    // Reads four bytes as a big-endian unsigned word. In a PNG the 8-byte signature, the 4-byte
    // chunk length and the 4-byte IHDR type come first, so the width sits at byte 16 and the
    // height at byte 20. at() throws if the file is shorter than 24 bytes.
    const auto word = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png.at(at + i));
        return v;
    };
    return {word(16), word(20)};
}

PlotOptions optionsOf(const std::string& text) {
    return parsePlotOptions(text);
}

// A run with colours from red to blue, on the page as the options say.
PlotResult plotOf(const PlotOptions& options, int threads = 1) {
    // The thread count goes through to the recorded run, so tests can check that it changes
    // nothing in the output.
    return makePlot(recordRun(8, 20, 30, 1.8, 2.6, threads).source(), options, kRecipe);
}

// Each case gives the options text, the page in millimetres it must render at, and how many pen
// layers result: the default page is A4 portrait, A5 landscape is 210 by 148, and pensFromRun=2
// gives two layers.
TEST(PlotFile, ConsumersReadItAtThePageSize) {
    const struct {
        const char* options;
        int width, height;  // mm
        std::size_t layers;
    } cases[] = {
        {"", 210, 297, 1},
        {"mode=rails\npage=A5\norientation=landscape\npens=#000000:0.3:black,#c00000:0.5:red,#0000c0:0.8:"
         "blue\n",
         210, 148, 3},
        {"page=100x50\nframe=drawing\nmargin=3\npensFromRun=2\n", 100, 50, 2},
    };
    PlotTempDir dir;
    for (const auto& c : cases) {
        const PlotResult plot = plotOf(optionsOf(c.options));
        ASSERT_EQ(plot.layers.size(), c.layers) << c.options;
        // The same two paths are overwritten on every case, so each check reads only the current
        // case's files.
        const std::string svg = dir.file("plot.svg"), png = dir.file("plot.png");
        writePlot(svg, plot);
        // xmllint exits 0 only when the file is well-formed XML.
        EXPECT_EQ(runQuietly("xmllint --noout '" + svg + "'"), 0) << c.options;
        // At 25.4 dots per inch a pixel is a millimetre.
        ASSERT_EQ(runQuietly("rsvg-convert -d 25.4 -p 25.4 -o '" + png + "' '" + svg + "'"), 0) << c.options;
        const auto [width, height] = pngSize(fileBytes(png));
        EXPECT_EQ(width, c.width) << c.options;
        EXPECT_EQ(height, c.height) << c.options;
        // Something is drawn: the page without its layers renders otherwise.
        const std::string blank = dir.file("blank.svg");
        // The same page and recipe with no layers sets a baseline. The drawn PNG must exceed it by
        // more than 200 bytes, so an empty drawing at the right size still fails.
        writePlotSvg(blank, plot.page, {}, plot.recipe);
        ASSERT_EQ(runQuietly("rsvg-convert -d 25.4 -p 25.4 -o '" + png + ".blank' '" + blank + "'"), 0);
        EXPECT_GT(fileBytes(png).size(), fileBytes(png + ".blank").size() + 200) << c.options;
    }
}

TEST(PlotFile, TheSameRunGivesTheSameBytes) {
    PlotTempDir dir;
    const PlotOptions options = optionsOf("pens=#000000:0.3:black,#c00000:0.5:red\n");
    // One thread and three threads must write identical files, so the output cannot depend on how
    // the work was split.
    writePlot(dir.file("a.svg"), plotOf(options, 1));
    writePlot(dir.file("b.svg"), plotOf(options, 3));
    const std::string a = fileBytes(dir.file("a.svg"));
    // Guards against both files being empty or trivially alike.
    EXPECT_GT(a.size(), 1000u);
    // EXPECT_TRUE rather than EXPECT_EQ keeps a failure from printing two whole files.
    EXPECT_TRUE(a == fileBytes(dir.file("b.svg")));
}

TEST(PlotFile, HoldsLayersOfUnfilledStrokesAndNoOpacityOrDate) {
    PlotTempDir dir;
    const PlotResult plot =
        plotOf(optionsOf("page=Letter\npens=#000000:0.3:black,#c00000:0.25:deep & red,#0000ff:1:blue\n"));
    writePlot(dir.file("p.svg"), plot);
    const std::string file = fileBytes(dir.file("p.svg"));
    EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    EXPECT_EQ(file.find("DOCTYPE"), std::string::npos);
    EXPECT_NE(file.find(" width=\"215.9mm\" height=\"279.4mm\" viewBox=\"0 0 215.9 279.4\""),
              std::string::npos);
    EXPECT_NE(file.find("xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""), std::string::npos);
    const std::string labels[] = {"1 black", "2 deep &amp; red", "3 blue"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(file.find("<g id=\"layer" + std::to_string(i + 1) +
                            "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + labels[i] + "\">"),
                  std::string::npos);
    // Exactly one layer group per pen, with no other layer markers.
    EXPECT_EQ(occurrences(file, "groupmode="), 3);
    // Every path unfilled, stroked with its layer's pen.
    const std::regex path("<path fill=\"([^\"]*)\" stroke=\"(#[0-9a-f]{6})\" stroke-width=\"([0-9.]+)\"");
    std::size_t paths = 0;
    for (auto m = std::sregex_iterator(file.begin(), file.end(), path); m != std::sregex_iterator();
         ++m, ++paths)
        EXPECT_EQ((*m)[1], "none");
    EXPECT_GT(paths, 10u);
    // As many fill attributes as paths, so no element other than a path carries a fill.
    EXPECT_EQ(occurrences(file, "fill="), static_cast<long>(paths));
    for (const char* absent : {"opacity", "fill:", "date", "Date", "<rect", "<polygon", "style="})
        EXPECT_EQ(file.find(absent), std::string::npos) << absent;
    // Coordinates carry at most 3 decimals.
    EXPECT_FALSE(std::regex_search(file, std::regex("d=\"[^\"]*[0-9]\\.[0-9]{4}")));
    // At least one path starts with an M pair and then an L, with no more than three decimals on
    // either coordinate.
    EXPECT_TRUE(std::regex_search(file, std::regex("d=\"M[0-9]+(\\.[0-9]{1,3})?,[0-9]+(\\.[0-9]{1,3})?L")));
}

TEST(PlotFile, TheRecipeComesBackByteForByte) {
    PlotTempDir dir;
    // Covers XML specials, CRLF and lone CR, multibyte text, control bytes, invalid byte sequences
    // and an embedded NUL. The NUL case uses an explicit length because a C string would stop at
    // it.
    const std::string recipes[] = {
        "",
        "QuIlLora recipe 1\nrun=complete\n",
        "a & b < c > d \"q\" 'a' ]]> &amp; done\r\n[start]\r\nstyle=sine\r\n",
        "tab\there\rand a lone CR\n",
        "\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80",  // UTF-8: accented, CJK, an emoji
        std::string("control\x01\x1f and NUL\0 bytes", 24),    // the NUL is part of it
        "not UTF-8: \xff\xfe\xc3",
        "\xed\xa0\x80 a surrogate",
    };
    for (const std::string& recipe : recipes) {
        const std::string svg = dir.file("r.svg");
        // A default page with no layers: only the recipe matters here.
        writePlotSvg(svg, PlotPage{}, {}, recipe);
        const std::string file = fileBytes(svg);
        EXPECT_EQ(runQuietly("xmllint --noout '" + svg + "'"), 0) << recipe;
        // The reader returns an empty optional when the file holds no recipe element. It throws
        // FileError for an unterminated element, an unknown entity or bad base64, as the checks
        // after the loop show.
        const std::optional<std::string> back = readPlotSvgRecipe(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(*back == recipe) << recipe;
    }
    EXPECT_EQ(readPlotSvgRecipe("<svg><metadata/></svg>"), std::nullopt);
    EXPECT_THROW(readPlotSvgRecipe("<quillora:recipe encoding=\"text\">cut"), FileError);
    EXPECT_THROW(readPlotSvgRecipe("<quillora:recipe encoding=\"text\">&bogus;</quillora:recipe>"),
                 FileError);
    EXPECT_THROW(readPlotSvgRecipe("<quillora:recipe encoding=\"base64\">a!==</quillora:recipe>"), FileError);
}

TEST(PlotFile, TheRecipeCarriesThePlotOptionsInASectionOfTheirOwn) {
    Recipe recipe;
    recipe.run = RecipeRun::Complete;
    // The settings use CRLF line ends and carry an old [plot] section in the middle, which must
    // not survive.
    recipe.path = {{-2, 0.5}, {2, 0.25}};
    recipe.settings =
        "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=50\r\n[plot]\r\nmode=rails\r\n[other]\r\nx=1\r\n";
    const PlotOptions options = optionsOf("page=A3\nmargin=12.5\npens=#102030:0.4:ink\n");
    PlotTempDir dir;
    writePlotSvg(dir.file("o.svg"), options.page, {}, plotRecipeText(recipe, options));
    const Recipe back = parseRecipe(*readPlotSvgRecipe(fileBytes(dir.file("o.svg"))));
    EXPECT_EQ(back.path.size(), 2u);
    // The old [plot] section gives way to the options at the end, in the text's line ends.
    EXPECT_EQ(back.settings, "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=50\r\n[other]\r\nx=1\r\n[plot]\r\n" +
                                 std::regex_replace(plotOptionsText(options), std::regex("\n"), "\r\n"));
    // The options written into the recipe parse back equal to the ones given.
    EXPECT_EQ(plotOptionsInSettings(back.settings), options);
    EXPECT_EQ(plotOptionsInSettings(recipe.settings)->mode, PlotMode::Rails);
    // Settings without a [plot] section give no options at all.
    EXPECT_EQ(plotOptionsInSettings("[start]\nstyle=sine\n"), std::nullopt);
    // Every [plot] section gives way, whatever follows its name on the line.
    EXPECT_EQ(withPlotSection("[plot] ; old\nmode=rails\n[a]\nx=1\n[plot]\npage=A0\n", options),
              "[a]\nx=1\n[plot]\n" + plotOptionsText(options));
    // Text lacking a final newline gets one before the new section. With no CR in the text, the
    // section uses plain LF.
    EXPECT_EQ(withPlotSection("[start]\nstyle=sine", PlotOptions{}),
              "[start]\nstyle=sine\n[plot]\n" + plotOptionsText({}));
}

// Sums in long double so the reference figures carry less rounding than the code under test. A
// closed line adds its closing segment; a single point has length 0.
LD length(const Polyline& line) {
    LD sum = 0;
    const auto& p = line.points;
    for (std::size_t i = 1; i < p.size(); ++i)
        sum += std::hypot(LD(p[i].x) - p[i - 1].x, LD(p[i].y) - p[i - 1].y);
    if (line.closed && p.size() > 1) sum += std::hypot(LD(p[0].x) - p.back().x, LD(p[0].y) - p.back().y);
    return sum;
}

// Pen down, pen up from the origin, polylines and segments of lines in their order.
void expectFigures(const PlotFigures& f, const std::vector<Polyline>& lines, const PlotOptions& o,
                   const std::string& what) {
    // The pen starts at a default PagePoint. Every line needs at least one point, since points[0]
    // is read.
    LD down = 0, up = 0;
    long segments = 0;
    PagePoint pen;
    for (const Polyline& line : lines) {
        down += length(line);
        up += std::hypot(LD(line.points[0].x) - pen.x, LD(line.points[0].y) - pen.y);
        // A closed line is left where it began, an open one at its last point.
        pen = line.closed ? line.points.front() : line.points.back();
        // A closed line of n points has n segments, an open one n−1.
        segments += static_cast<long>(line.points.size()) - (line.closed ? 0 : 1);
    }
    // The tolerance is relative, so a figure of zero must match exactly.
    EXPECT_NEAR(f.penDown, static_cast<double>(down), 1e-9 * static_cast<double>(down)) << what;
    EXPECT_NEAR(f.penUp, static_cast<double>(up), 1e-9 * static_cast<double>(up)) << what;
    EXPECT_EQ(f.polylines, static_cast<long>(lines.size())) << what;
    // One lift per polyline, so lifts always equal polylines.
    EXPECT_EQ(f.lifts, static_cast<long>(lines.size())) << what;
    EXPECT_EQ(f.segments, segments) << what;
    // Drawing time, travel time, and one lift and one drop for every line. For example, 100 mm
    // down at 10 mm/s, 50 up at 50 mm/s and 2 lines with 0.3 + 0.2 s give 10 + 1 + 1 = 12 s.
    const double seconds = static_cast<double>(down / o.penDownSpeed + up / o.penUpSpeed +
                                               LD(lines.size()) * (o.liftTime + o.dropTime));
    EXPECT_NEAR(f.seconds, seconds, 1e-9 * seconds) << what;
}

TEST(PlotFile, TheReportAgreesWithTheLinesAndTheFile) {
    for (const char* text :
         {"", "mode=rails\npens=#000000:0.3:black,#c00000:0.5:red\npenUpSpeed=80\nliftTime=0.3\n"}) {
        const PlotOptions options = optionsOf(text);
        const PlotSource source = recordRun(8, 20, 30, 1.8, 2.6).source();
        const PlotResult plot = makePlot(source, options, kRecipe);
        // plotLines yields, per pen, the lines before simplifying and ordering, so each stage of
        // the report can be recomputed here.
        const PlotLines lines = plotLines(source, options);
        ASSERT_EQ(plot.report.layers.size(), lines.pens.size());
        PlotTempDir dir;
        writePlot(dir.file("r.svg"), plot);
        const std::string file = fileBytes(dir.file("r.svg"));
        long long layerBytes = 0;
        for (std::size_t i = 0; i < lines.pens.size(); ++i) {
            const LayerReport& layer = plot.report.layers[i];
            const std::string at = std::string(text) + " layer " + std::to_string(i + 1);
            EXPECT_EQ(layer.label, std::to_string(i + 1) + " " + lines.pens[i].pen.name);
            EXPECT_EQ(layer.offered, lines.pens[i].offered);
            EXPECT_EQ(layer.kept, lines.pens[i].kept);
            expectFigures(layer.drawn, lines.pens[i].lines, options, at + " as drawn");
            // The step order is simplification and then joining, both at the options' tolerance,
            // before any reordering.
            const std::vector<Polyline> joined =
                joinLines(simplifyLines(lines.pens[i].lines, options.tolerance), options.tolerance);
            expectFigures(layer.stepOrder, joined, options, at + " step order");
            expectFigures(layer.optimised, plot.layers[i].lines, options, at + " optimised");
            EXPECT_LE(layer.optimised.penUp, layer.stepOrder.penUp) << at;
            // The layer's bytes are its group's in the file.
            const std::size_t start = file.find("<g id=\"layer" + std::to_string(i + 1) + "\"");
            // A layer's bytes run from its opening tag through the first "</g>\n" after it; the 5
            // is that closing text's length.
            const std::size_t end = file.find("</g>\n", start) + 5;
            EXPECT_EQ(layer.optimised.bytes, static_cast<long long>(end - start)) << at;
            layerBytes += layer.optimised.bytes;
        }
        EXPECT_EQ(plot.report.total.optimised.bytes, static_cast<long long>(file.size()));
        // The whole file exceeds the sum of its layers because of the header, page and recipe
        // around them.
        EXPECT_GT(plot.report.total.optimised.bytes, layerBytes);
        // Only these two shapes occur: the two option texts give one layer and two.
        EXPECT_EQ(plot.report.total.kept, plot.report.layers.size() == 1
                                              ? plot.report.layers[0].kept
                                              : plot.report.layers[0].kept + plot.report.layers[1].kept);
        const std::string report = plotReportText(plot.report, options);
        EXPECT_NE(
            report.find("Layer 1 black (#000000, 0.3 mm): " + std::to_string(plot.report.layers[0].kept) +
                        " of " + std::to_string(plot.report.layers[0].offered) + " lines kept\n"),
            std::string::npos)
            << report;
        EXPECT_NE(report.find("\nTotal\n"), std::string::npos);
    }
}

TEST(PlotFile, TimesAndTheRefusalWithoutARun) {
    // Times round to the nearest second (59.5 becomes 0:01:00), negative ones show as zero, and
    // hours are neither padded nor wrapped.
    const std::pair<double, const char*> times[] = {{0, "0:00:00"},    {59.4, "0:00:59"},
                                                    {59.5, "0:01:00"}, {3725.2, "1:02:05"},
                                                    {-3, "0:00:00"},   {36000, "10:00:00"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(plotTimeText(seconds), text);
    try {
        // An empty source must throw with exactly the no-run message; reaching ADD_FAILURE means
        // it returned instead.
        makePlot(PlotSource{}, PlotOptions{}, kRecipe);
        ADD_FAILURE();
    } catch (const QuillError& e) {
        EXPECT_STREQ(e.what(), kNoRunToPlot);
    }
}

// Inkscape's own reading: the PDF page exactly the page's size, a layer per pen, and the
// recipe kept when it saves the file. Skipped where Inkscape is not installed.
TEST(PlotFile, InkscapeExportsThePageAndALayerPerPen) {
    if (runQuietly("command -v inkscape") != 0) GTEST_SKIP() << "inkscape is not installed";
    PlotTempDir dir;
    const PlotResult plot =
        plotOf(optionsOf("page=Letter\norientation=landscape\npens=#000000:0.3:black,#c00000:0.5:red\n"));
    const std::string svg = dir.file("i.svg"), pdf = dir.file("i.pdf"), query = dir.file("q.txt");
    writePlot(svg, plot);
    // HOME points into the temporary directory, so any per-user files Inkscape writes stay there.
    ASSERT_EQ(runQuietly("HOME='" + dir.file("") + "' inkscape --export-type=pdf --export-filename='" + pdf +
                         "' '" + svg + "'"),
              0);
    ASSERT_FALSE(plot.layers[0].lines.empty());
    ASSERT_FALSE(plot.layers[1].lines.empty());
    const std::string bytes = fileBytes(pdf);
    std::smatch box;
    // MediaBox is in points, 72 to the inch. Landscape Letter must come out 279.4 mm wide and
    // 215.9 mm high.
    ASSERT_TRUE(std::regex_search(bytes, box, std::regex("/MediaBox \\[ *0 0 ([0-9.]+) ([0-9.]+) *\\]")));
    EXPECT_NEAR(std::stod(box[1]) * 25.4 / 72, 279.4, 0.01);
    EXPECT_NEAR(std::stod(box[2]) * 25.4 / 72, 215.9, 0.01);
    ASSERT_EQ(std::system(("HOME='" + dir.file("") + "' inkscape --query-all '" + svg + "' > '" + query +
                           "' 2>/dev/null")
                              .c_str()),
              0);
    const std::string objects = fileBytes(query);
    // Each object's id starts a line of the query output. Two pens must give layer1 and layer2 and
    // no layer3.
    EXPECT_NE(objects.find("\nlayer1,"), std::string::npos) << objects.substr(0, 300);
    EXPECT_NE(objects.find("\nlayer2,"), std::string::npos);
    EXPECT_EQ(objects.find("\nlayer3,"), std::string::npos);
    // Saved again by Inkscape, the file still gives back its recipe.
    const std::string again = dir.file("again.svg");
    ASSERT_EQ(runQuietly("HOME='" + dir.file("") + "' inkscape --export-type=svg --export-filename='" +
                         again + "' '" + svg + "'"),
              0);
    // The recipe must survive Inkscape rewriting the file's markup.
    EXPECT_EQ(readPlotSvgRecipe(fileBytes(again)), plot.recipe);
}

}  // namespace
}  // namespace quill
