// The written file: head, groups, element forms, band values, edge shapes and failures. Every
// file written here is also handed to xmllint and rsvg-convert.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "output/Svg.h"
#include "output/SvgConsumers.h"
#include "support/FakeHost.h"
#include "support/FileSizeLimit.h"

namespace quill {
namespace {

using test::consumersAccept;
using test::readBytes;
using test::TempDir;

// The first six lines of every written file. The viewBox spans 0 to 2060, so the mapped square
// from 30 to 2030 sits inside it with a 30-unit margin on each side.
constexpr const char* kHead[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">",
    "<!-- Creator: QuIlLora -->",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" width=\"200mm\" height=\"200mm\" "
    "style=\"shape-rendering:geometricPrecision; text-rendering:geometricPrecision; "
    "image-rendering:optimizeQuality; fill-rule:evenodd; clip-rule:evenodd\"",
    "viewBox=\"0 0 2060 2060\"",
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\">",
};

// A document whose every vertex differs: polygon i is a circle of radius 0.5 + i / 4 whose
// vertices carry colours that name them.
kSVG sweep(int polygons, int vertices) {
    // Polygon i gets radius 0.5 + i / 4, so no two polygons share a vertex position.
    kSVG svg(polygons, vertices);
    for (int i = 0; i < polygons; ++i) {
        for (int j = 0; j < vertices; ++j) {
            // The vertices are spread evenly around the full circle: 2π * j / vertices.
            const double angle = 6.283185307179586 * j / vertices;
            const double r = 0.5 + i / 4.0;
            // Red holds the polygon index, green holds the vertex index modulo 256 and blue is
            // always 7. A fill such as rgb(0,147,7) therefore names polygon 0, vertex 147.
            svg.recordVertex(i, j, r * std::cos(angle), r * std::sin(angle),
                             static_cast<std::uint32_t>(i * 65536 + (j % 256) * 256 + 7));
        }
    }
    return svg;
}

// Each test writes into its own temporary folder under a base name shaped like a save name;
// WriteToFile adds ".svg" to the base.
class SvgFile : public ::testing::Test {
protected:
    // Writes the document and returns its lines without their CR LF ends, checking on the way
    // that every line ends with CR LF, the text is ASCII and the consumers accept it.
    std::vector<std::string> write(const kSVG& svg, const SvgWriteOptions& options) {
        svg.WriteToFile(base(), options);
        const std::string bytes = readBytes(path());
        EXPECT_TRUE(consumersAccept(path()));
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits the file at each CR LF; bytes left after the last CR LF count as a failure.
        while (start < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                ADD_FAILURE() << "text after the last CR LF";
                break;
            }
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        for (const std::string& line : lines) {
            // A bare LF left inside a line would mean a line end that is not CR LF.
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char ch) { return ch < 128; }))
                << line;
        }
        return lines;
    }
    std::string base() const { return dir.file("art20240305_14_07_09__042"); }
    std::string path() const { return base() + ".svg"; }

    TempDir dir;
};

// The file has 6 head lines, then 52 lines per group (the opening tag, 50 elements and the closing
// tag), then "</svg>". With 150 vertices a cell spans 3 vertex steps, which gives 50 cells. With 7
// polygons a band spans 3 polygons, which gives bands 0 and 1. The closing band "First" comes
// first, then the bands in falling order.
TEST_F(SvgFile, SevenPolygonsWriteTheClosingBandThenBandsOneAndZero) {
    SvgWriteOptions options;
    options.close = true;
    const auto lines = write(sweep(7, 150), options);
    ASSERT_EQ(lines.size(), 6u + 3 * 52 + 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i], kHead[i]);
    const char* const ids[] = {"First", "1", "0"};
    for (int g = 0; g < 3; ++g) {
        const std::size_t at = 6 + 52 * g;
        EXPECT_EQ(lines[at], std::string(" <g id=\"layer_quillo_") + ids[g] + "\">");
        for (std::size_t e = at + 1; e <= at + 50; ++e)
            EXPECT_EQ(lines[e].rfind(" <polygon style=\"", 0), 0u);
        EXPECT_EQ(lines[at + 51], " </g>");
    }
    EXPECT_EQ(lines.back(), "</svg>");
}

TEST_F(SvgFile, WithoutCloseTheClosingBandIsLeftOut) {
    const auto lines = write(sweep(7, 150), SvgWriteOptions{});
    // The same file with only bands 1 and 0: 6 + 104 + 1 lines, with the second group starting at
    // 6 + 52.
    ASSERT_EQ(lines.size(), 6u + 2 * 52 + 1);
    EXPECT_EQ(lines[6], " <g id=\"layer_quillo_1\">");
    EXPECT_EQ(lines[58], " <g id=\"layer_quillo_0\">");
}

TEST_F(SvgFile, LastCellOfABandJoinsTheLastVerticesToVertexZero) {
    const kSVG svg = sweep(7, 150);
    auto q = [&](int r, int c) { return svg.PointText(r, c); };
    SvgWriteOptions options;
    options.fill = true;
    options.close = true;
    // The cell's colour is taken from the vertex at its first corner, polygon 0 vertex 147.
    const std::string fill = "fill: rgb(0,147,7);fill-opacity: 100.000%;";
    // The last line is "</svg>" and the one before it " </g>", so size() - 3 is the last element
    // of the last group.
    std::vector<std::string> lines = write(svg, options);
    // Band 0 is the last group; its cell 49 is the line before " </g>".
    EXPECT_EQ(lines[lines.size() - 3], " <polygon style=\"" + fill + "\" points=\"" + q(0, 147) + " " +
                                           q(0, 0) + " " + q(3, 0) + " " + q(3, 147) + "\" />");

    options.bezier = true;
    lines = write(svg, options);
    // As a path, each side is one cubic whose control points are the two vertices or polygons in
    // between: 148 and 149 along polygon 0, polygons 1 and 2 across, and then back the same way.
    EXPECT_EQ(lines[lines.size() - 3], " <path style=\"" + fill + "\" d=\"M" + q(0, 147) + "C" + q(0, 148) +
                                           " " + q(0, 149) + " " + q(0, 0) + "C" + q(1, 0) + " " + q(2, 0) +
                                           " " + q(3, 0) + "C" + q(3, 149) + " " + q(3, 148) + " " +
                                           q(3, 147) + "C" + q(2, 147) + " " + q(1, 147) + " " + q(0, 147) +
                                           "\" />");
    // The closing band joins the last polygon (6) to the first with straight sides; its
    // colour comes from polygon 3.
    const std::string closing = "fill: rgb(3,147,7);fill-opacity: 100.000%;";
    // Index 6 + 50 is the last element of the closing group. Polygons 6 and 0 have nothing between
    // them, so its sides across are straight L segments.
    EXPECT_EQ(lines[6 + 50], " <path style=\"" + closing + "\" d=\"M" + q(6, 147) + "C" + q(6, 148) + " " +
                                 q(6, 149) + " " + q(6, 0) + "L" + q(0, 0) + "C" + q(0, 149) + " " +
                                 q(0, 148) + " " + q(0, 147) + "L" + q(6, 147) + "\" />");
    options.bezier = false;
    lines = write(svg, options);
    // Without bezier, the closing cell is written as the same four corners.
    EXPECT_EQ(lines[6 + 50], " <polygon style=\"" + closing + "\" points=\"" + q(6, 147) + " " + q(6, 0) +
                                 " " + q(0, 0) + " " + q(0, 147) + "\" />");
}

// One element form: which of fill, strokes and bezier are ticked, and the exact line expected.
struct ElementCase {
    const char* name;
    bool fill, strokes, bezier;
    const char* line;
};

class ElementLine : public ::testing::TestWithParam<ElementCase> {};

// One cell whose corners map to (1030, 530), (1100.5, 530), (1100.5, 610.25), (1030, 610.25).
TEST_P(ElementLine, IsWrittenExactly) {
    const ElementCase& c = GetParam();
    // With 4 polygons and 6 vertices there is one band and 2 cells. The first cell's corners are
    // polygons 0 and 3 at vertices 0 and 3, and only those four vertices are recorded.
    kSVG svg(4, 6);
    const std::uint32_t colour = 250u * 65536 + 118u * 256 + 3u;
    svg.recordVertex(0, 0, 0.0, 2.5, colour);
    svg.recordVertex(0, 3, 0.3525, 2.5, 0);
    svg.recordVertex(3, 3, 0.3525, 2.09875, 0);
    svg.recordVertex(3, 0, 0.0, 2.09875, 0);
    // recordVertex has widened the extent only to 2.5. Widening to 5 gives 200 units per plane
    // unit, so x 0.3525 maps to 1100.5 and y 2.09875 maps to 610.25.
    svg.Widen(5, 0);
    TempDir dir;
    SvgWriteOptions options;
    options.fill = c.fill;
    options.strokes = c.strokes;
    options.bezier = c.bezier;
    svg.WriteToFile(dir.file("cell"), options);
    const std::string bytes = readBytes(dir.file("cell.svg"));
    // close is not set, so band 0's group comes first after the head and this cell is its first
    // element.
    EXPECT_NE(bytes.find(std::string("\r\n <g id=\"layer_quillo_0\">\r\n") + c.line + "\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_TRUE(consumersAccept(dir.file("cell.svg")));
}

// Fill alone uses the vertex colour at 100%, and strokes add the same colour at width 0.100. With
// nothing ticked the element is white with 0% fill opacity. The bezier controls are 1030,1030
// because the vertices in between were never recorded and stay at the origin.
INSTANTIATE_TEST_SUITE_P(
    Forms, ElementLine,
    ::testing::Values(
        ElementCase{
            "filled", true, false, false,
            " <polygon style=\"fill: rgb(250,118,3);fill-opacity: 100.000%;\" points=\"1030.0000,530.0000 "
            "1100.5000,530.0000 1100.5000,610.2500 1030.0000,610.2500\" />"},
        ElementCase{"filledAndStroked", true, true, false,
                    " <polygon style=\"fill: rgb(250,118,3);fill-opacity: 100.000%;stroke: rgb(250,118,3);"
                    "stroke-width: 0.100;stroke-opacity: 100.000%;\" points=\"1030.0000,530.0000 "
                    "1100.5000,530.0000 1100.5000,610.2500 1030.0000,610.2500\" />"},
        ElementCase{
            "neitherBoxTicked", false, false, false,
            " <polygon style=\"fill: rgb(255,255,255);fill-opacity: 0%;\" points=\"1030.0000,530.0000 "
            "1100.5000,530.0000 1100.5000,610.2500 1030.0000,610.2500\" />"},
        ElementCase{
            "strokedBezier", false, true, true,
            " <path style=\"fill: rgb(255,255,255);fill-opacity: 0%;stroke: rgb(250,118,3);"
            "stroke-width: 0.100;stroke-opacity: 100.000%;\" d=\"M1030.0000,530.0000C1030.0000,1030.0000 "
            "1030.0000,1030.0000 1100.5000,530.0000C1030.0000,1030.0000 1030.0000,1030.0000 "
            "1100.5000,610.2500C1030.0000,1030.0000 1030.0000,1030.0000 1030.0000,610.2500C1030.0000,"
            "1030.0000 1030.0000,1030.0000 1030.0000,530.0000\" />"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SvgFile, NeitherBoxTickedMakesEveryElementInvisible) {
    // 7 polygons make 2 bands and 30 vertices make 10 cells, so 20 elements are expected.
    const auto lines = write(sweep(7, 30), SvgWriteOptions{});
    int elements = 0;
    for (const std::string& line : lines) {
        if (line.rfind(" <polygon", 0) != 0) continue;
        ++elements;
        EXPECT_EQ(line.rfind(" <polygon style=\"fill: rgb(255,255,255);fill-opacity: 0%;\" points=\"", 0),
                  0u);
    }
    EXPECT_EQ(elements, 2 * 10);
}

// The band texts of each group, in file order: the fill opacity, the stroke width and the
// stroke opacity of its first element.
std::vector<std::string> bandTexts(const std::vector<std::string>& lines) {
    std::vector<std::string> texts;
    // Each group's opening line is followed by its first element, whose three values are cut out
    // of its style.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(" <g id=", 0) != 0) continue;
        const std::string& e = lines[i + 1];
        auto field = [&](const std::string& key, char end) {
            // A value runs from just after its key up to the given end character.
            const std::size_t at = e.find(key) + key.size();
            return e.substr(at, e.find(end, at) - at);
        };
        texts.push_back(field("fill-opacity: ", '%') + " " + field("stroke-width: ", ';') + " " +
                        field("stroke-opacity: ", '%'));
    }
    return texts;
}

TEST_F(SvgFile, BandValuesGoFromStartToEndWithTheClosingBandAtTheEnd) {
    SvgWriteOptions options;
    // The three values move linearly from start to end across the bands, and the stroke width is
    // written in thousandths. Band k of 4 gets start + (end - start) * k / 3. For band 1 that is a
    // fill of 100 - 100 / 3, or 66.667, and a stroke width of 100 + 4900 / 3 thousandths, or
    // 1.733. The closing band takes the end values.
    options.fill = options.strokes = options.close = true;
    options.fillOpacityStart = 100;
    options.fillOpacityEnd = 0;
    options.strokeOpacityStart = 40;
    options.strokeOpacityEnd = 70;
    options.strokeWidthStart = 100;
    options.strokeWidthEnd = 5000;
    // tbSteps 5: 13 polygons, bands 0..3, written from 3 down to 0 after the closing band.
    const std::vector<std::string> expected = {"0.000 5.000 70.000", "0.000 5.000 70.000",
                                               "33.333 3.367 60.000", "66.667 1.733 50.000",
                                               "100.000 0.100 40.000"};
    EXPECT_EQ(bandTexts(write(sweep(13, 12), options)), expected);
}

TEST_F(SvgFile, ASingleBandTakesTheStartValuesAndTheClosingBandTheEndValues) {
    SvgWriteOptions options;
    options.fill = options.strokes = options.close = true;
    options.fillOpacityStart = 100;
    options.fillOpacityEnd = 0;
    options.strokeWidthStart = 0;
    options.strokeWidthEnd = 2000;
    const std::vector<std::string> expected = {"0.000 2.000 100.000", "100.000 0.000 100.000"};
    // A single band takes the start values, so only the closing band shows the end values. Stroke
    // opacity is left unset and reads 100 in both.
    EXPECT_EQ(bandTexts(write(sweep(4, 6), options)), expected);
}

TEST_F(SvgFile, EveryVertexAtTheOriginWritesTheCentre) {
    kSVG svg(7, 9);
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 9; ++j) svg.recordVertex(i, j, 0.0, 0.0, 0x808080u);
    }
    // No vertex is away from the origin, so the extent stays 0 and every coordinate must map to
    // the centre.
    ASSERT_EQ(svg.extent, 0.0);
    SvgWriteOptions options;
    options.bezier = options.close = true;
    for (const std::string& line : write(svg, options)) {
        if (line.rfind(" <path", 0) != 0) continue;
        const std::size_t d = line.find(" d=\"") + 4;
        // Drops the closing `" />` (4 bytes) after the d data.
        std::string data = line.substr(d, line.size() - d - 4);
        // Once the command letters and every centre pair are removed, only spaces may remain.
        for (const char* pattern : {"M", "C", "L"}) {
            for (std::size_t at; (at = data.find(pattern)) != std::string::npos;) data.replace(at, 1, " ");
        }
        for (std::size_t at; (at = data.find("1030.0000,1030.0000")) != std::string::npos;)
            data.erase(at, 19);
        EXPECT_EQ(data.find_first_not_of(' '), std::string::npos) << line;
    }
}

TEST_F(SvgFile, AVertexThatIsNotANumberIsWrittenAtTheCentre) {
    kSVG svg = sweep(4, 6);
    svg.recordVertex(0, 3, std::nan(""), 1.0, 0);
    const auto lines = write(svg, SvgWriteOptions{});
    EXPECT_NE(lines[7].find(" 1030.0000,"), std::string::npos) << lines[7];
    for (const std::string& line : lines) EXPECT_EQ(line.find("nan"), std::string::npos);
}

// One document shape: its size, the group ids expected with close ticked, and the cells per group.
struct ShapeCase {
    const char* name;
    int polygons, vertices;
    std::vector<std::string> groups;  // in file order, with close ticked
    int cells;
};

class DocumentShape : public ::testing::TestWithParam<ShapeCase> {};

// Shapes a run never makes: only whole bands and cells are written, nothing is read outside.
TEST_P(DocumentShape, WritesOnlyTheBandsAndCellsThatFit) {
    const ShapeCase& c = GetParam();
    TempDir dir;
    SvgWriteOptions options;
    options.close = options.bezier = true;
    sweep(c.polygons, c.vertices).WriteToFile(dir.file("shape"), options);
    const std::string bytes = readBytes(dir.file("shape.svg"));
    std::vector<std::string> groups;
    int elements = 0;
    // Each element and group tag starts a line after CR LF and one space, so the scan looks at
    // what follows "\r\n ".
    for (std::size_t at = 0; (at = bytes.find("\r\n ", at)) != std::string::npos; ++at) {
        // Skips the 3 bytes "\r\n " and matches the 20-byte prefix of a group id; the id itself
        // starts 23 bytes past at.
        if (bytes.compare(at + 3, 20, "<g id=\"layer_quillo_") == 0) {
            groups.push_back(bytes.substr(at + 23, bytes.find('"', at + 23) - at - 23));
        }
        if (bytes.compare(at + 3, 5, "<path") == 0) ++elements;
    }
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(elements, static_cast<int>(c.groups.size()) * c.cells);
    EXPECT_TRUE(consumersAccept(dir.file("shape.svg")));
}

// Fewer than 4 polygons make no band, and then no closing band either. Vertex counts below 3 still
// write the groups, only without cells.
INSTANTIATE_TEST_SUITE_P(Shapes, DocumentShape,
                         ::testing::Values(ShapeCase{"twoPolygons", 2, 6, {}, 2},
                                           ShapeCase{"threePolygons", 3, 6, {}, 2},
                                           ShapeCase{"oneBand", 4, 6, {"First", "0"}, 2},
                                           ShapeCase{"sixPolygonsOneBand", 6, 6, {"First", "0"}, 2},
                                           ShapeCase{"fiveVertices", 7, 5, {"First", "1", "0"}, 1},
                                           ShapeCase{"fourVertices", 7, 4, {"First", "1", "0"}, 1},
                                           ShapeCase{"twoVertices", 4, 2, {"First", "0"}, 0},
                                           ShapeCase{"noVertices", 4, 0, {"First", "0"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SvgFile, AOnePolygonDocumentWritesNothingAndTouchesNothing) {
    { std::ofstream(path()) << "earlier"; }
    // Documents with one polygon or none write nothing, so the earlier file keeps its content.
    kSVG(1, 1).WriteToFile(base(), SvgWriteOptions{});
    kSVG(0, 0).WriteToFile(base(), SvgWriteOptions{});
    EXPECT_EQ(readBytes(path()), "earlier");
    kSVG(1, 600).WriteToFile(dir.file("other"), SvgWriteOptions{});
    // Even with 600 vertices, one polygon makes no file at all.
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.svg")));
}

TEST_F(SvgFile, AnEarlierFileOfTheSameNameIsReplaced) {
    { std::ofstream(path()) << std::string(100000, 'x'); }
    // The old file was longer, but write() checks that every line ends in CR LF, so no old bytes
    // may trail the new text.
    const auto lines = write(sweep(4, 6), SvgWriteOptions{});
    EXPECT_EQ(lines.back(), "</svg>");
}

TEST_F(SvgFile, AnEmptyNameWritesSvgtestInTheCurrentFolder) {
    const auto previous = std::filesystem::current_path();
    // The working directory is restored before the assertions, so a failing check does not leave
    // it pointed at the temporary folder.
    std::filesystem::current_path(dir.path());
    sweep(4, 6).WriteToFile("", SvgWriteOptions{});
    std::filesystem::current_path(previous);
    EXPECT_TRUE(consumersAccept(dir.file("svgtest.svg")));
}

TEST_F(SvgFile, AFolderThatCannotTakeTheFileThrowsTheIoErrorAndLeavesTheRestAlone) {
    const std::string notAFolder = dir.file("plain");
    { std::ofstream(notAFolder) << "keep"; }
    // The path has a plain file where its folder should be.
    const std::string name = notAFolder + "/art";
    try {
        sweep(4, 6).WriteToFile(name, SvgWriteOptions{});
        FAIL() << "no error";
    } catch (const FileError& e) {
        // The message names the full .svg path and the error number, formatted by ioErrorText.
        EXPECT_EQ(std::string(e.what()), ioErrorText(name + ".svg", ENOTDIR));
    }
    EXPECT_EQ(readBytes(notAFolder), "keep");
}

// A write that fails half-way keeps the file that was there and leaves no temporary file.
TEST_F(SvgFile, AFailedWriteThrowsTheIoErrorAndKeepsTheOldFile) {
    { std::ofstream(path()) << "old"; }
    try {
        // The limit lasts only until the try block ends, so the checks after the catch run without
        // it.
        test::FileSizeLimit limit(64 * 1024);
        // 7 polygons of 15000 vertices make 2 bands of 5000 cells each, far more than 64 KiB of
        // text.
        sweep(7, 15000).WriteToFile(base(), SvgWriteOptions{});
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), ioErrorText(path(), EFBIG));
    }
    EXPECT_EQ(readBytes(path()), "old");
    const auto parent = std::filesystem::path(path()).parent_path();
    // The old file must be the only entry in the folder, so no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parent), {}), 1);
}

// A folder where the document belongs is reported as one.
TEST_F(SvgFile, AFolderUnderTheNameIsADirectory) {
    // A directory stands exactly where the .svg file would go.
    std::filesystem::create_directory(path());
    try {
        sweep(7, 150).WriteToFile(base(), SvgWriteOptions{});
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), ioErrorText(path(), EISDIR));
    }
    // The write must not remove or replace the directory.
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

}  // namespace
}  // namespace quill
