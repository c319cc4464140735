// Randomise: the generator, the controls it sets and those it never touches, the two
// streams of one seed, and the pictures it makes full.
#include "studio/Randomise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/Canvas.h"
#include "output/Svg.h"
#include "panel/ControlText.h"
#include "settings/Styles.h"
#include "studio/Examples.h"
#include "studio/Studio.h"
#include "studio/StyleReset.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

std::map<std::string, std::string> settableValues(const ControlPanel& panel) {
    std::map<std::string, std::string> values;
    for (const Control* c : panel.controls())
        if (isSettable(*c)) values[c->name()] = valueText(*c);
    return values;
}

// splitmix64's published first outputs for the seed 0 seed the stream; xoshiro256**'s first
// output is then rotl(s1 * 5, 7) * 9 of that state.
TEST(RandomStream, IsSplitmixSeededXoshiro) {
    RandomStream a(0);
    const std::uint64_t s1 = 0x6e789e6aa1b965f4ULL;  // splitmix64(0)'s second value
    const std::uint64_t first = ((s1 * 5) << 7 | (s1 * 5) >> 57) * 9;
    EXPECT_EQ(a.next(), first);
    RandomStream b(42), c(42), d(43);
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t v = b.next();
        EXPECT_EQ(v, c.next());
        EXPECT_NE(v, d.next());
    }
}

TEST(RandomStream, BetweenStaysInItsRangeAndReachesBothEnds) {
    struct Case {
        int lo, hi;
    };
    for (const Case r :
         {Case{0, 1}, Case{-180, 180}, Case{2, 14}, Case{5, 5}, Case{-2147483647, 2147483647}}) {
        RandomStream s(7);
        bool low = false, high = false;
        for (int i = 0; i < 20000; ++i) {
            const int v = s.between(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            low = low || v == r.lo;
            high = high || v == r.hi;
        }
        if (static_cast<long long>(r.hi) - r.lo < 1000) {
            EXPECT_TRUE(low);
            EXPECT_TRUE(high);
        }
    }
}

TEST(Randomise, SetsItsControlsOnlyTheSameForTheSameSeed) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    const auto before = settableValues(studio.panel());
    randomiseControls(studio, 12345, RandomiseWhat::ShapeAndColour);
    const auto after = settableValues(studio.panel());

    // Followers of what it sets: the lock boxes' partners are among its own, the end grain
    // follows the grain.
    std::set<std::string> allowed;
    for (std::string_view n : randomisedControls(RandomiseWhat::ShapeAndColour)) allowed.emplace(n);
    allowed.insert("tbGrainEnd");
    int moved = 0;
    for (const auto& [name, value] : before) {
        if (after.at(name) == value) continue;
        EXPECT_TRUE(allowed.count(name)) << name << " changed";
        ++moved;
    }
    EXPECT_GT(moved, 15);

    TempDir otherDir;
    FakeHost otherHost(otherDir.file("quillora"));
    Studio other(otherHost);
    other.FormCreate();
    randomiseControls(other, 12345, RandomiseWhat::ShapeAndColour);
    EXPECT_EQ(settableValues(other.panel()), after);
    EXPECT_EQ(other.panel().stepColorMultiplier, studio.panel().stepColorMultiplier);
    randomiseControls(other, 12346, RandomiseWhat::ShapeAndColour);
    EXPECT_NE(settableValues(other.panel()), after);
}

// Colours only: the shape stays, and the colours are those the full randomise of that seed gives.
TEST(Randomise, ColoursOnlyGivesTheColoursOfTheSameSeed) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio full(host);
    full.FormCreate();
    randomiseControls(full, 99, RandomiseWhat::ShapeAndColour);
    Studio colours(host);
    colours.FormCreate();
    const auto before = settableValues(colours.panel());
    randomiseControls(colours, 99, RandomiseWhat::ColourOnly);
    const auto after = settableValues(colours.panel());
    const auto fullValues = settableValues(full.panel());
    const auto colourNames = randomisedControls(RandomiseWhat::ColourOnly);
    for (const auto& [name, value] : after) {
        const bool colour = std::find(colourNames.begin(), colourNames.end(), name) != colourNames.end();
        EXPECT_EQ(value, colour ? fullValues.at(name) : before.at(name)) << name;
    }
}

TEST(Randomise, TheStatusTextNamesTheSeedAndTheCommand) {
    EXPECT_EQ(randomisedText(17, RandomiseWhat::ShapeAndColour),
              "Randomised with seed 17 (quillora-render --randomise 17)");
    std::uint64_t seed = 0;
    EXPECT_TRUE(parseSeed("18446744073709551615", seed));
    EXPECT_EQ(seed, 18446744073709551615ULL);
    for (const char* bad : {"", "-1", "1.5", "18446744073709551616", "12a"}) {
        EXPECT_FALSE(parseSeed(bad, seed)) << bad;
    }
    for (int i = 0; i < 50; ++i) {
        const std::uint64_t s = freshSeed();
        EXPECT_GE(s, 1u);
        EXPECT_LE(s, 999999999u);
    }
}

// One shipped example of each style: the path, scale, size and limit that frame the style,
// which randomise leaves as they are.
std::map<std::string, ExampleRecipe> examplePerStyle() {
    std::map<std::string, ExampleRecipe> chosen;
    for (const ExampleRecipe& e : listExamples(std::string(QUILL_SOURCE_DIR) + "/examples")) {
        std::ifstream in(e.settings);
        std::string line, style;
        while (std::getline(in, line) && style.empty())
            if (line.rfind("style=", 0) == 0) style = line.substr(6, line.find_last_not_of("\r") - 5);
        if (!e.path.empty()) continue;  // the styles' own shapes, not a path's
        chosen.emplace(style, e);
    }
    return chosen;
}

// Pictures of seeds 1 to 100 of every style, each on its example: at least 90 of them have
// 8 % of their pixels 32 levels or more below white in some channel, and in each fewer than
// 10 % of the vertices fall outside the picture.
// One test a style, so that the eight share the machine's cores. The sanitized builds hold
// the same code to the other tests here; 800 whole runs under them would take minutes.
// The style's place in the style list, from its name in a settings file.
int styleListIndex(const std::string& name) {
    const char* names[] = {"sine", "tan", "line", "circles", "ellipses", "lissajous", "test", "vondu1383"};
    for (int i = 0; i < 8; ++i)
        if (name == names[i]) return i;
    return -1;
}

// Each style is tried where a user meets it: on its example, and at the first start with only
// the style chosen.
enum class ReachedBy { Example, FirstStart };
class RandomiseFull : public ::testing::TestWithParam<std::tuple<const char*, ReachedBy>> {};

TEST(Randomise, EveryStyleHasAnExample) {
    EXPECT_EQ(examplePerStyle().size(), 8u);
}

TEST_P(RandomiseFull, PicturesAreFull) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the counts are held in the plain build";
#endif
    const auto examples = examplePerStyle();
    const char* seedsText = std::getenv("QUILL_RANDOMISE_SEEDS");
    const std::uint64_t seeds = seedsText ? std::strtoull(seedsText, nullptr, 10) : 100;
    const bool report = std::getenv("QUILL_RANDOMISE_REPORT") != nullptr;
    {
        const std::string style = std::get<0>(GetParam());
        ASSERT_TRUE(examples.count(style)) << style;
        const ExampleRecipe& example = examples.at(style);
        TempDir dir;
        FakeHost host(dir.file("quillora"));
        Studio studio(host);
        studio.FormCreate();
        // The bytes do not depend on the threads; one leaves the other cores to the other styles.
        studio.setRunThreads(1);
        // At the first start's path (-2,0 to 2,0) and scale 2 these styles reach beyond the
        // picture whatever randomise may set: "Circles" sweeps its centre from -4 to 4, "Test"
        // keeps the bumps' term at the path's ends. Their pictures must still be full: the fit
        // to the picture shrinks nothing for nothing.
        const bool outsideHolds =
            std::get<1>(GetParam()) == ReachedBy::Example || (style != "circles" && style != "test");
        if (std::get<1>(GetParam()) == ReachedBy::Example) {
            openExample(studio, example);
        } else {
            studio.panel().list(comboStyleSelector).choose(styleListIndex(style));
            studio.comboStyleSelectorChange();
        }
        int full = 0;
        long worstOutside = 0, worstVertices = 1;
        for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
            // Randomise sets every one of its controls, whatever they held.
            randomiseControls(studio, seed, RandomiseWhat::ShapeAndColour);
            ASSERT_TRUE(studio.guarded([&] { studio.liveRun(); }));
            const Bitmap& b = studio.canvas().bitmap;
            long dark = 0;
            for (std::size_t i = 0; i < b.pixels.size(); i += 3)
                dark += std::min({b.pixels[i], b.pixels[i + 1], b.pixels[i + 2]}) <= 255 - 32;
            const long pixels = static_cast<long>(b.width) * b.height;
            full += dark * 100 >= pixels * 8;

            // Vertices outside: mapped at the run's scale (start and end scale are one).
            const ControlPanel& p = studio.panel();
            ASSERT_EQ(p.trackBar(tbStartScale).position(), p.trackBar(tbEndScale).position());
            const Canvas& canvas = studio.canvas();
            long vertices = 0, outside = 0;
            for (const kUlvexCurve& polygon : studio.svg().polygons) {
                for (std::size_t k = 0; k < polygon.points.size(); ++k) {
                    // A slot no step wrote (the steps not drawn, an outline short of its room)
                    // keeps the document's black; a deposit never takes a vertex that far.
                    const VertexColor& c = polygon.colors[k];
                    if (c.red == 0 && c.green == 0 && c.blue == 0) continue;
                    const kCoord& v = polygon.points[k];
                    bool failX = false, failY = false;
                    const int px = canvas.pixelFromReal(true, v.X, failX);
                    const int py = canvas.pixelFromReal(false, v.Y, failY);
                    ++vertices;
                    outside += failX || failY || !canvas.pixelOnCanvas(px, py);
                }
            }
            if (outside * worstVertices > worstOutside * vertices)
                worstOutside = outside, worstVertices = vertices;
            if (report)
                std::printf("%s seed %d dark %.1f%% outside %.1f%% vertices %ld\n", style.c_str(),
                            static_cast<int>(seed), 100.0 * dark / pixels,
                            100.0 * outside / std::max(1L, vertices), vertices);
            if (outsideHolds) {
                EXPECT_LT(outside * 10, vertices) << "seed " << seed;
            }
        }
        if (report)
            std::printf("%s: %d of %d full, at most %.1f%% outside\n", style.c_str(), full,
                        static_cast<int>(seeds), 100.0 * worstOutside / worstVertices);
        EXPECT_GE(full * 100, static_cast<int>(seeds) * 90);
    }
}

std::string fullName(const ::testing::TestParamInfo<RandomiseFull::ParamType>& info) {
    return std::string(std::get<0>(info.param)) +
           (std::get<1>(info.param) == ReachedBy::Example ? "_onItsExample" : "_atFirstStart");
}

INSTANTIATE_TEST_SUITE_P(Examples, RandomiseFull,
                         ::testing::Combine(::testing::Values("circles", "ellipses", "line", "lissajous",
                                                              "sine", "tan", "test", "vondu1383"),
                                            ::testing::Values(ReachedBy::Example)),
                         fullName);
// "vondu1383" turns its figure about a pivot a path's length away: at the first start's scale
// most of it lies outside whatever randomise sets, so it is held on its example alone.
INSTANTIATE_TEST_SUITE_P(FirstStart, RandomiseFull,
                         ::testing::Combine(::testing::Values("circles", "ellipses", "line", "lissajous",
                                                              "sine", "tan", "test"),
                                            ::testing::Values(ReachedBy::FirstStart)),
                         fullName);

}  // namespace
}  // namespace quill
