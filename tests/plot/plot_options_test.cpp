// The plot options: their text form both ways, each key's refusals, pens and pages.
#include <gtest/gtest.h>

#include "plot/PlotOptions.h"

namespace quill {
namespace {

// The default text lists every key in a fixed order, one key=value per line; spacing=pen means the
// spacing follows the pen width.
TEST(PlotOptions, DefaultsAndTheirText) {
    const PlotOptions o;
    EXPECT_EQ(
        plotOptionsText(o),
        "mode=outlines\nspacing=pen\nframe=picture\npage=A4\norientation=portrait\nmargin=10\n"
        "pens=#000000:0.3:black\npensFromRun=0\ntolerance=0.05\nsimplify=1\njoin=1\norder=1\npasses=12\n"
        "penDownSpeed=50\npenUpSpeed=150\nliftTime=0.15\ndropTime=0.15\n");
    EXPECT_EQ(o.page.width(), 210);
    EXPECT_EQ(o.page.height(), 297);
    // Parsing the written text gives back equal options.
    EXPECT_EQ(parsePlotOptions(plotOptionsText(o)), o);
}

TEST(PlotOptions, EveryKeySetReadsBackTheSame) {
    PlotOptions o;
    // Values that stress the readers: a mixed-case word, an exponent number, zeros, and off, no
    // and false for the booleans. Page comes before orientation, and the turn still applies to it.
    const std::pair<const char*, const char*> settings[] = {{"mode", "RAILS"},
                                                            {"spacing", "0.7"},
                                                            {"frame", "drawing"},
                                                            {"page", "123.5x77"},
                                                            {"orientation", "landscape"},
                                                            {"margin", "0"},
                                                            {"pens", "#0000Ff:1.5"},
                                                            {"pensFromRun", "3"},
                                                            {"tolerance", "0.125"},
                                                            {"simplify", "off"},
                                                            {"join", "no"},
                                                            {"order", "false"},
                                                            {"passes", "0"},
                                                            {"penDownSpeed", "12.5"},
                                                            {"penUpSpeed", "1e3"},
                                                            {"liftTime", "0"},
                                                            {"dropTime", "0.5"}};
    for (const auto& [key, value] : settings) setPlotOption(o, key, value);
    EXPECT_EQ(o.mode, PlotMode::Rails);
    EXPECT_EQ(o.spacing, 0.7);
    EXPECT_EQ(o.frame, PlotFrame::Drawing);
    EXPECT_EQ(o.page.width(), 77);  // landscape turns the custom page
    EXPECT_EQ(o.page.height(), 123.5);
    // A pen given without a name is named by its 1-based place in the list.
    EXPECT_EQ(o.pens, (std::vector<PlotPen>{{0x0000FF, 1.5, "pen 1"}}));
    EXPECT_EQ(o.penUpSpeed, 1000);
    EXPECT_FALSE(o.simplify || o.join || o.order);
    const std::string text = plotOptionsText(o);
    EXPECT_EQ(parsePlotOptions(text), o) << text;
    // Each key's own text also round-trips alone through setPlotOption.
    for (const std::string& key : plotOptionKeys()) {
        PlotOptions again;
        setPlotOption(again, key, plotOptionText(o, key));
        EXPECT_EQ(plotOptionText(again, key), plotOptionText(o, key)) << key;
    }
}

TEST(PlotOptions, RefusalsNameTheKeyAndWhatItTakes) {
    // Each refusal case: the key, the refused value and a part of the message that must appear.
    const struct {
        const char* key;
        const char* value;
        const char* says;
    } cases[] = {
        {"mode", "lines", "outlines or rails"},
        {"spacing", "-1", "a number from 0 to 100 mm, or pen"},
        {"spacing", "nan", "a number from 0"},
        {"frame", "", "picture or drawing"},
        {"page", "B5", "A5 to A0, Letter, Legal, Tabloid, or WIDTHxHEIGHT"},
        {"page", "5x300", "each from 10 to 10000"},
        {"orientation", "upside", "portrait or landscape"},
        {"margin", "1e9", "from 0 to 1000 mm"},
        {"pens", "#00000:0.3", "#RRGGBB:WIDTH:NAME"},
        {"pens", "#000000:0", "#RRGGBB:WIDTH:NAME"},
        {"pens", "#000000:0.3:a\tb", "plain text"},
        {"pens", "#000000:0.3:black,", "#RRGGBB:WIDTH:NAME"},
        {"pensFromRun", "17", "a whole number from 0 to 16"},
        {"tolerance", "0.05mm", "a number from 0 to 10 mm"},
        {"simplify", "maybe", "1 or 0"},
        {"passes", "2.5", "a whole number from 0 to 1000"},
        {"penDownSpeed", "0", "a number above 0 up to 10000 mm/s"},
        {"liftTime", "-0.1", "from 0 to 60 s"},
    };
    // Every refused value throws PlotOptionError carrying the key. The message starts with "Plot
    // option KEY: " and the quoted value, then names what the key takes.
    for (const auto& c : cases) {
        PlotOptions o;
        try {
            setPlotOption(o, c.key, c.value);
            ADD_FAILURE() << c.key << "=" << c.value << " was taken";
        } catch (const PlotOptionError& e) {
            EXPECT_EQ(e.key(), c.key);
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(std::string("Plot option ") + c.key + ": '", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
        EXPECT_EQ(o, PlotOptions{}) << "a refused value changes nothing";
    }
    PlotOptions o;
    try {
        // An unknown key is refused with a message listing the known options in their text order.
        setPlotOption(o, "colour", "red");
        ADD_FAILURE();
    } catch (const PlotOptionError& e) {
        EXPECT_NE(
            std::string(e.what()).find("There is no plot option 'colour'; the options are mode, spacing"),
            std::string::npos);
    }
}

TEST(PlotOptions, PensListAndNames) {
    // Blanks around entries are trimmed and names keep inner spaces; the unnamed third pen becomes
    // "pen 3".
    const auto pens = parsePens(" #000000:0.3:black , #C00000:0.5:deep red,#00ff00:2");
    ASSERT_EQ(pens.size(), 3u);
    EXPECT_EQ(pens[0], (PlotPen{0x000000, 0.3, "black"}));
    EXPECT_EQ(pens[1], (PlotPen{0xC00000, 0.5, "deep red"}));
    EXPECT_EQ(pens[2], (PlotPen{0x00FF00, 2, "pen 3"}));
    // Colours are written in lower-case hex, and every pen's name is written out.
    EXPECT_EQ(pensText(pens), "#000000:0.3:black,#c00000:0.5:deep red,#00ff00:2:pen 3");
    EXPECT_EQ(parsePens(pensText(pens)), pens);
}

TEST(PlotOptions, PagesInBothOrientations) {
    const struct {
        const char* name;
        double w, h;
    } pages[] = {{"a5", 148, 210},         {"A4", 210, 297},        {"A3", 297, 420},
                 {"A2", 420, 594},         {"A1", 594, 841},        {"a0", 841, 1189},
                 {"letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}, {"TABLOID", 279.4, 431.8},
                 {"300x200", 300, 200},    {"10X10000", 10, 10000}};
    // Names match in any case, and custom sizes take x or X. Landscape swaps the sides, and a
    // page's own text parses back to it.
    for (const auto& p : pages) {
        const PlotPage portrait = parsePageSize(p.name, false);
        const PlotPage landscape = parsePageSize(p.name, true);
        EXPECT_EQ(portrait.width(), p.w) << p.name;
        EXPECT_EQ(portrait.height(), p.h) << p.name;
        EXPECT_EQ(landscape.width(), p.h) << p.name;
        EXPECT_EQ(landscape.height(), p.w) << p.name;
        EXPECT_EQ(parsePageSize(pageSizeText(portrait), false), portrait) << p.name;
    }
}

TEST(PlotOptions, TextFormSkipsCommentsAndUnknownKeysAndChecksTheMargin) {
    // Lines starting with ; or #, blank lines, CRLF ends, blanks around key and value, and the
    // unknown key future are all passed over.
    const PlotOptions o = parsePlotOptions(
        "; a comment\r\n# another\r\n\r\n  page = A5 \r\nfuture=1\r\norientation=landscape\r\nmargin=73\r\n");
    EXPECT_EQ(o.page.width(), 210);
    EXPECT_EQ(o.page.height(), 148);
    // A5 turned landscape is 210 x 148, and margin 73 leaves 148 - 2 * 73 = 2 mm of height, so it
    // is taken.
    EXPECT_EQ(o.margin, 73);
    // Margin 74 leaves 0 mm. It is refused though margin comes before page and orientation, so the
    // check waits for the whole text.
    EXPECT_THROW(parsePlotOptions("margin=74\norientation=landscape\npage=A5\n"), PlotOptionError);
    // A line with no = is refused, unlike a comment.
    EXPECT_THROW(parsePlotOptions("page A4\n"), PlotOptionError);
    try {
        parsePlotOptions("margin=105\n");
        ADD_FAILURE();
    } catch (const PlotOptionError& e) {
        // Margin 105 on A4's 210 mm width leaves nothing; the message gives the margin and the
        // page size.
        EXPECT_STREQ(e.what(), "Plot option margin: 105 mm leaves no room on a page of 210 x 297 mm");
    }
}

}  // namespace
}  // namespace quill
