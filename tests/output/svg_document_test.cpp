// The document's own operations: recording vertices, the extent, the mapping and the texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "output/Svg.h"

namespace quill {
namespace {

// Non-finite inputs, used to check that Widen, Clamp and the mapping handle them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// kSVG(polygons, vertices) makes that many curves of that many vertices, each at the origin and
// black, with an extent of 0.
TEST(SvgDocument, NewDocumentHasOriginBlackVerticesAndNoExtent) {
    const kSVG svg(7, 150);
    ASSERT_EQ(svg.polygons.size(), 7u);
    EXPECT_EQ(svg.extent, 0.0);
    for (const kUlvexCurve& p : svg.polygons) {
        ASSERT_EQ(p.GetCount(), 150);
        for (int j = 0; j < 150; ++j) {
            EXPECT_EQ(p.VertexX(j), 0.0);
            EXPECT_EQ(p.VertexY(j), 0.0);
        }
    }
    // ColorText gives a vertex's colour as decimal "red,green,blue".
    EXPECT_EQ(svg.ColorText(6, 149), "0,0,0");
}

TEST(SvgDocument, SetVertexSplitsTheColourIntoBlueGreenRedBytes) {
    kUlvexCurve curve(3);
    // The colour is packed as 0xRRGGBB: 250 * 65536 + 118 * 256 + 3 gives red 250, green 118 and
    // blue 3.
    curve.SetVertex(1, kCoord(0.25, -1.5), 250u * 65536 + 118u * 256 + 3u);
    EXPECT_EQ(curve.VertexX(1), 0.25);
    EXPECT_EQ(curve.VertexY(1), -1.5);
    EXPECT_EQ(curve.colors[1].red, 250);
    EXPECT_EQ(curve.colors[1].green, 118);
    EXPECT_EQ(curve.colors[1].blue, 3);
    // Bits above 23 are not part of a 24-bit colour.
    curve.SetVertex(2, kCoord(), 0xFF123456u);
    EXPECT_EQ(curve.colors[2].red, 0x12);
    EXPECT_EQ(curve.colors[2].green, 0x34);
    EXPECT_EQ(curve.colors[2].blue, 0x56);
}

// One index pair given to recordVertex, and whether it lies inside the document.
struct RecordCase {
    const char* name;
    int polygon, vertex;
    bool stored;
};

class RecordVertex : public ::testing::TestWithParam<RecordCase> {};

// recordVertex widens the extent from its point even when the indices fall outside and nothing is
// stored.
TEST_P(RecordVertex, StoresOnlyInsideTheDocumentButAlwaysWidens) {
    const RecordCase& c = GetParam();
    kSVG svg(4, 6);
    svg.recordVertex(c.polygon, c.vertex, 1.25, -0.5, 0x0A0B0Cu);
    EXPECT_EQ(svg.extent, 1.25);
    int changed = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 6; ++j) {
            // A stored vertex shows up through its x of 1.25 or its colour, so this counts the
            // cells the call changed.
            if (svg.polygons[i].VertexX(j) != 0.0 || svg.ColorText(i, j) != "0,0,0") ++changed;
        }
    }
    EXPECT_EQ(changed, c.stored ? 1 : 0);
    if (c.stored) {
        EXPECT_EQ(svg.ColorText(c.polygon, c.vertex), "10,11,12");
    }
}

// A 4 by 6 document holds polygons 0 to 3 and vertices 0 to 5, so 6, 4 and the negative indices
// are each one step outside.
INSTANTIATE_TEST_SUITE_P(Indices, RecordVertex,
                         ::testing::Values(RecordCase{"first", 0, 0, true}, RecordCase{"last", 3, 5, true},
                                           RecordCase{"vertexPastTheRoom", 0, 6, false},
                                           RecordCase{"polygonPastTheRoom", 4, 0, false},
                                           RecordCase{"negativeVertex", 1, -1, false},
                                           RecordCase{"negativePolygon", -1, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WidenCase {
    const char* name;
    double start, x, y, extent;
};

class Widen : public ::testing::TestWithParam<WidenCase> {};

// The extent becomes max(extent, |x|, |y|), capped at 5. A NaN coordinate leaves it unchanged, and
// an infinite one hits the cap.
TEST_P(Widen, TakesTheLargestMagnitudeUpToFive) {
    const WidenCase& c = GetParam();
    kSVG svg(1, 1);
    svg.extent = c.start;
    svg.Widen(c.x, c.y);
    EXPECT_EQ(svg.extent, c.extent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Widen,
    ::testing::Values(WidenCase{"fromX", 0, -1.5, 0.5, 1.5}, WidenCase{"fromY", 0, 0.5, -2.25, 2.25},
                      WidenCase{"neverShrinks", 3, 1, 1, 3}, WidenCase{"cappedAtFive", 0, 7, -9, 5},
                      WidenCase{"infinityCapped", 1, kInf, 0, 5},
                      WidenCase{"notANumberIgnored", 2, kNaN, 1, 2}, WidenCase{"origin", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PointCase {
    const char* name;
    double extent, x, y;
    const char* text;
};

class PointText : public ::testing::TestWithParam<PointCase> {};

// A vertex is first pressed into [-extent, extent]. It then maps to 1030 + 1000 * x / extent
// across and 1030 - 1000 * y / extent down, written with four decimals. For example, extent 3 and
// x 1 give 1363.3333. An extent of 0 and NaN coordinates both land on the centre.
TEST_P(PointText, MapsThePlaneSquareOntoTheDocument) {
    const PointCase& c = GetParam();
    kSVG svg(2, 1);
    svg.extent = c.extent;
    svg.polygons[1].SetVertex(0, kCoord(c.x, c.y), 0);
    EXPECT_EQ(svg.PointText(1, 0), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointText,
    ::testing::Values(PointCase{"originAtExtentOne", 1, 0, 0, "1030.0000,1030.0000"},
                      PointCase{"originAtExtentFive", 5, 0, 0, "1030.0000,1030.0000"},
                      PointCase{"originAtTinyExtent", 1e-300, 0, 0, "1030.0000,1030.0000"},
                      PointCase{"originWithoutExtent", 0, 0, 0, "1030.0000,1030.0000"},
                      PointCase{"yTurnedDown", 2, 1, 1, "1530.0000,530.0000"},
                      PointCase{"cornerTopLeft", 2, -2, 2, "30.0000,30.0000"},
                      PointCase{"outsidePressedOntoBorder", 5, 7, -9, "2030.0000,2030.0000"},
                      PointCase{"outsideOtherCorner", 5, -7, 9, "30.0000,30.0000"},
                      PointCase{"roundedToFourDecimals", 3, 1, 0, "1363.3333,1030.0000"},
                      PointCase{"notANumberAtTheCentre", 1, kNaN, kNaN, "1030.0000,1030.0000"},
                      PointCase{"infinityOnTheBorder", 1, kInf, -kInf, "2030.0000,2030.0000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clamp keeps a value inside [-extent, extent] and turns NaN into 0.
TEST(SvgDocument, ClampPressesOntoTheExtent) {
    kSVG svg(1, 1);
    svg.extent = 2;
    EXPECT_EQ(svg.Clamp(3), 2);
    EXPECT_EQ(svg.Clamp(-3), -2);
    EXPECT_EQ(svg.Clamp(-1.5), -1.5);
    EXPECT_EQ(svg.Clamp(kNaN), 0);
}

TEST(SvgDocument, MapAndTextsOutsideTheDocumentReadTheCreationState) {
    kSVG svg(2, 3);
    // A white vertex at (1, 1) widens the extent to 1, so it maps to the top-right corner: 2030
    // across and 30 down.
    svg.recordVertex(0, 0, 1, 1, 0xFFFFFFu);
    EXPECT_EQ(svg.MapX(0, 0), 2030.0);
    EXPECT_EQ(svg.MapY(0, 0), 30.0);
    // Indices outside the document read as a vertex still at the origin and black: the centre and
    // "0,0,0".
    EXPECT_EQ(svg.MapX(5, 0), 1030.0);
    EXPECT_EQ(svg.MapY(0, -1), 1030.0);
    EXPECT_EQ(svg.PointText(0, 3), "1030.0000,1030.0000");
    EXPECT_EQ(svg.ColorText(-1, 0), "0,0,0");
    EXPECT_EQ(svg.ColorText(0, 0), "255,255,255");
}

}  // namespace
}  // namespace quill
