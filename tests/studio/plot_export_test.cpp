// The plotter export through the Studio: what a run leaves for it, the file and its recipe,
// the options kept in the settings file, and a plot file opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/Errors.h"
#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "output/Recipe.h"
#include "output/Svg.h"
#include "plot/Plot.h"
#include "plot/PlotRecipe.h"
#include "plot/PlotSvg.h"
#include "settings/SettingsFile.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One start of the program in a folder of its own, set for small runs.
struct Session {
    Session() : host(dir.file("quillora")), studio(host) {
        studio.FormCreate();
        panel().trackBar("tbSteps").setPosition(8);
        panel().trackBar("tbGrainStart").setPosition(10);
        panel().trackBar("tbGrainEnd").setPosition(10);
    }
    ControlPanel& panel() { return studio.panel(); }
    const std::string& status() { return panel().label("StatusBar1").caption(); }
    bool run(const std::function<void()>& handler) { return studio.guarded(handler); }
    void draw() {
        ASSERT_TRUE(run([&] { studio.DrawOrStop(); })) << host.messages.back();
    }

    TempDir dir;
    FakeHost host;
    Studio studio;
};

TEST(StudioPlot, WithoutARunTheExportIsRefusedWithAMessage) {
    Session s;
    EXPECT_FALSE(s.run([&] { static_cast<void>(s.studio.makePlot(PlotOptions{})); }));
    ASSERT_EQ(s.host.messages.size(), 1u);
    EXPECT_EQ(s.host.messages.back(), kNoRunToPlot);
    // A Clear is no run either.
    ASSERT_TRUE(s.run([&] { s.studio.btnClearClick(); }));
    EXPECT_THROW(static_cast<void>(s.studio.plotSource()), QuillError);
}

// Every step the run drew, at the picture's size, and only those: Draw % below 100 and a
// stop leave the later steps undrawn.
TEST(StudioPlot, TheSourceHoldsTheStepsTheRunDrew) {
    struct Case {
        const char* name;
        int percent;
        int stopAfterPasses;  // 0: no stop
    };
    const Case cases[] = {{"whole run", 100, 0}, {"Draw % 40", 40, 0}, {"stopped", 100, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.panel().trackBar("tbPercentToComplete").setPosition(c.percent);
        s.panel().list("cbImageWidth").setItemIndex(0);  // 400 wide: a picture that is not square
        const int passes = s.host.eventPasses;
        if (c.stopAfterPasses > 0)
            s.host.onEvents = [&] {
                if (s.host.eventPasses == passes + c.stopAfterPasses) s.studio.DrawOrStop();
            };
        s.draw();
        const int n = stepCount(8);
        const PlotSource source = s.studio.plotSource();
        EXPECT_EQ(source.width, s.studio.canvas().width());
        EXPECT_EQ(source.height, s.studio.canvas().height());
        EXPECT_NE(source.width, source.height);
        // The run checks after each step whether it has passed the stop index.
        std::size_t expected = static_cast<std::size_t>(std::min(n, stopIndexFor(n, c.percent) + 2));
        if (c.stopAfterPasses > 0) {
            EXPECT_LT(source.steps.size(), static_cast<std::size_t>(n));
            expected = source.steps.size();
            EXPECT_GT(expected, 0u);
        }
        ASSERT_EQ(source.steps.size(), expected);
        for (std::size_t i = 0; i < source.steps.size(); ++i) {
            const PlotStep& step = source.steps[i];
            EXPECT_EQ(step.index, static_cast<int>(i));
            const kUlvexCurve& polygon = s.studio.svg().polygons[i];
            ASSERT_EQ(step.vertices.size(), polygon.points.size());
            EXPECT_EQ(step.vertices.back().x, polygon.points.back().X);
            EXPECT_EQ(step.vertices.back().y, polygon.points.back().Y);
        }
        // A new document (as the frame batch's start makes) has no run in it.
        s.studio.newSvgDocument();
        EXPECT_THROW(static_cast<void>(s.studio.plotSource()), QuillError);
    }
}

// The file is the plot's, carries the picture's recipe with the options, and the status line
// names it; ".svg" is added when missing.
TEST(StudioPlot, ExportWritesTheFileWithTheRecipe) {
    Session s;
    s.draw();
    PlotOptions options;
    options.mode = PlotMode::Rails;
    options.pens = parsePens("#000000:0.3:black,#c00000:0.5:red");
    const PlotResult plot = s.studio.makePlot(options);
    const std::string path = s.dir.file("lines");
    ASSERT_TRUE(s.run([&] { s.studio.exportPlot(path, plot); }));
    const std::string bytes = fileBytes(path + ".svg");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(s.studio.lastSavedFile(), path + ".svg");
    EXPECT_EQ(s.status().rfind("Exported for the plotter " + path + ".svg (", 0), 0u) << s.status();
    EXPECT_NE(s.status().find(std::to_string(plot.report.total.kept) + " of " +
                              std::to_string(plot.report.total.offered) + " lines kept, 2 pens"),
              std::string::npos)
        << s.status();
    const std::optional<std::string> recipe = readPlotSvgRecipe(bytes);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(*recipe, plotRecipeText(s.studio.pictureRecipe(), options));
    EXPECT_EQ(parseRecipe(*recipe).run, RecipeRun::Complete);
    EXPECT_EQ(plotOptionsInSettings(parseRecipe(*recipe).settings), options);
    // The same run and options give the same bytes.
    ASSERT_TRUE(s.run([&] { s.studio.exportPlot(s.dir.file("again.svg"), s.studio.makePlot(options)); }));
    EXPECT_EQ(fileBytes(s.dir.file("again.svg")), bytes);
    // The plot is the run's lines, and its recipe stays that run's after the picture and the
    // controls have moved on.
    ASSERT_TRUE(s.run([&] { s.studio.freshPicture(); }));
    s.panel().trackBar("tbStartRadius").setPosition(s.panel().trackBar("tbStartRadius").position() + 7);
    ASSERT_TRUE(s.run([&] { s.studio.exportPlot(s.dir.file("later.svg"), s.studio.makePlot(options)); }));
    EXPECT_EQ(fileBytes(s.dir.file("later.svg")), bytes);
}

// The dialog's options live in the settings file's [plot] section: they come back after a
// restart, survive the settings being saved and a style switch, and a value that cannot be
// read gives the defaults with a word in the status line.
TEST(StudioPlot, OptionsAreKeptInASectionOfTheirOwn) {
    Session s;
    EXPECT_EQ(s.studio.storedPlotOptions(), PlotOptions{});
    PlotOptions options;
    options.page = parsePageSize("A3", true);
    options.spacing = 0.75;
    options.pens = parsePens("#102030:0.5:blue-black");
    options.pensFromRun = 3;
    options.passes = 4;
    options.penUpSpeed = 200;
    s.studio.storePlotOptions(options);
    s.studio.saveCurrentSettings();
    s.panel().list("comboStyleSelector").choose(2);
    s.studio.comboStyleSelectorChange();
    EXPECT_EQ(s.studio.storedPlotOptions(), options);
    const std::string settings = fileBytes(s.studio.settingsPath());
    EXPECT_NE(settings.find("[plot]"), std::string::npos);

    FakeHost host(s.dir.file("quillora"));
    Studio again(host);
    again.FormCreate();
    EXPECT_EQ(again.storedPlotOptions(), options);

    std::string text = fileBytes(again.settingsPath());
    const std::size_t margin = text.find("margin=");
    ASSERT_NE(margin, std::string::npos);
    text.replace(margin, text.find('\r', margin) - margin, "margin=lots");
    std::ofstream(again.settingsPath(), std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(again.storedPlotOptions(), PlotOptions{});
    EXPECT_NE(again.panel().label("StatusBar1").caption().find("margin"), std::string::npos);
}

// File > Open of a plot file opens its recipe (the same picture again) and keeps its plot
// options for the next export; an SVG without a recipe (Save's) is refused unchanged.
TEST(StudioPlot, APlotFileOpensItsRecipeAndOptions) {
    Session made;
    made.panel().trackBar("tbStartRadius").setPosition(140);
    made.draw();
    PlotOptions options;
    options.mode = PlotMode::Rails;
    options.margin = 25;
    const std::string file = made.dir.file("plot.svg");
    ASSERT_TRUE(made.run([&] { made.studio.exportPlot(file, made.studio.makePlot(options)); }));

    Session again;
    ASSERT_TRUE(again.run([&] { again.studio.openFile(file); })) << again.host.messages.back();
    EXPECT_EQ(again.status().rfind("Opened the recipe of " + file, 0), 0u) << again.status();
    EXPECT_EQ(settingsText(again.panel(), again.studio.currentStyle()),
              settingsText(made.panel(), made.studio.currentStyle()));
    EXPECT_EQ(again.studio.storedPlotOptions(), options);
    again.draw();
    EXPECT_EQ(again.studio.canvas().bitmap.pixels, made.studio.canvas().bitmap.pixels);
    ASSERT_TRUE(again.run(
        [&] { again.studio.exportPlot(again.dir.file("plot.svg"), again.studio.makePlot(options)); }));
    EXPECT_EQ(fileBytes(again.dir.file("plot.svg")), fileBytes(file));

    const std::string saved = made.dir.file("saved");
    made.studio.svg().WriteToFile(saved, made.studio.svgWriteOptions());
    const std::string before = settingsText(again.panel(), again.studio.currentStyle());
    EXPECT_FALSE(again.run([&] { again.studio.openFile(saved + ".svg"); }));
    EXPECT_NE(again.host.messages.back().find("carries no QuIlLora recipe"), std::string::npos);
    EXPECT_EQ(settingsText(again.panel(), again.studio.currentStyle()), before);
}

}  // namespace
}  // namespace quill
