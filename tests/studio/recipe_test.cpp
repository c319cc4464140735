// Recipes through the Studio: a run's recipe, exporting it with the picture, and opening it
// again in a fresh session to draw the same bytes.
#include "output/Recipe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/Canvas.h"
#include "geometry/Curve.h"
#include "output/PngFile.h"
#include "settings/KeyTable.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::FakeHost;
using test::TempDir;

// The bytes are read raw. A path that cannot be opened gives an empty string, because the iterator
// range of a failed stream is empty at once.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One start of the program in a folder of its own.
struct Session {
    // Members start in declaration order, so dir exists before host is given a path inside it.
    // FormCreate then runs start-up with no settings file.
    Session() : host(dir.file("quillora")), studio(host) { studio.FormCreate(); }
    // A start in the style a settings file names, with the ranges start-up gives.
    explicit Session(const std::string& startUpStyle) : host(dir.file("quillora")), studio(host) {
        // The settings file must exist before FormCreate so that start-up reads it. It uses CRLF
        // line ends, like the settings files the program writes.
        std::ofstream(dir.file("quillora.ini")) << "[start]\r\nstyle=" << startUpStyle << "\r\n";
        studio.FormCreate();
    }
    ControlPanel& panel() { return studio.panel(); }
    const std::string& status() { return panel().label("StatusBar1").caption(); }
    // guarded reports whether the handler finished. When it returns false, the tests read the
    // reason from the last host message.
    bool run(const std::function<void()>& handler) { return studio.guarded(handler); }
    void draw() {
        // ASSERT_TRUE here only returns from draw. The calling test carries on after a failed run.
        ASSERT_TRUE(run([&] { studio.DrawOrStop(); })) << host.messages.back();
    }
    void chooseStyle(int position) {
        // The change handler is called after the choice, as the form would call it, so the style
        // switch sees the new index.
        panel().list("comboStyleSelector").choose(position);
        studio.comboStyleSelectorChange();
    }
    // The settings text of the panel for its current style. Sessions are compared through this
    // string.
    std::string settings() { return settingsText(panel(), studio.currentStyle()); }

    TempDir dir;
    FakeHost host;
    Studio studio;
};

// A named setup applied to a fresh session before it draws. The name becomes the test's suffix.
struct RoundTrip {
    const char* name;
    std::function<void(Session&)> setUp;
};

const RoundTrip kRoundTrips[] = {
    {"defaults", [](Session&) {}},
    {"cb31AndEndGrainApart",
     [](Session& s) {
         // Grain end is set below grain start, so the round trip must carry both ends exactly as
         // set.
         s.panel().checkBox("cb31").setChecked(true);
         s.panel().trackBar("tbSteps").setPosition(12);
         s.panel().trackBar("tbGrainStart").setPosition(30);
         s.panel().trackBar("tbGrainEnd").setPosition(12);
     }},
    {"tanFollowingThePointerTurningOnAHypotrochoid",
     [](Session& s) {
         // The style is chosen first because a switch gives its own ranges. Every position below
         // is set after it.
         s.chooseStyle(1);
         s.panel().trackBar("tbSteps").setPosition(20);
         s.studio.btnPathMakeHypotrochoidClick();
         s.panel().radio("rbFollow").setChecked(true);
         s.panel().radio("rbUseBezierRotate").setChecked(true);
         s.panel().trackBar("tbStartIota").setPosition(90);
         s.panel().checkBox("cb31").setChecked(true);
         s.host.pointer = {123, 456};
     }},
    {"lissajousWithRocks",
     [](Session& s) {
         s.chooseStyle(5);
         // Rocks at 3, with grain rising from 40 to 90 over 15 steps.
         s.panel().trackBar("tbSteps").setPosition(15);
         s.panel().trackBar("tbRocks").setPosition(3);
         s.panel().trackBar("tbGrainStart").setPosition(40);
         s.panel().trackBar("tbGrainEnd").setPosition(90);
     }},
};

class RecipeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// The promise of a complete recipe: a fresh start that opens the exported picture and
// draws gets the picture's bytes, with every control and the path as they were.
TEST_P(RecipeRoundTrip, AFreshStartDrawsTheSameBytes) {
    Session made;
    GetParam().setUp(made);
    made.draw();
    // The picture is written into the session's own temporary folder.
    const std::string png = made.dir.file("picture.png");
    ASSERT_TRUE(made.run([&] { made.studio.exportPng(png); }));
    EXPECT_EQ(made.status(), "Exported " + png);
    // The exported pixels equal the canvas, so export writes the canvas unchanged.
    EXPECT_EQ(readPng(png).pixels, made.studio.canvas().bitmap.pixels);

    // A default start with no settings file, so every value has to come from the recipe.
    Session again;
    again.host.pointer = {5, 5};
    // Opening a PNG applies the recipe it carries.
    ASSERT_TRUE(again.run([&] { again.studio.openFile(png); })) << again.host.messages.back();
    EXPECT_EQ(again.studio.currentStyle(), made.studio.currentStyle());
    EXPECT_EQ(again.settings(), made.settings());
    EXPECT_EQ(again.panel().checkBox("cb31").checked(), made.panel().checkBox("cb31").checked());
    EXPECT_EQ(again.panel().trackBar("tbGrainEnd").position(),
              made.panel().trackBar("tbGrainEnd").position());
    EXPECT_EQ(again.studio.CurrentPath().GetLength(), made.studio.CurrentPath().GetLength());
    EXPECT_EQ(again.panel().list("comboStyleSelector").itemIndex(),
              made.panel().list("comboStyleSelector").itemIndex());
    // The recipe's settings are now the stored settings of its style.
    EXPECT_EQ(ReadIniCurrentStyle(again.studio.settingsPath()), made.studio.currentStyle());

    // Opening restores settings and path but draws nothing. The canvas stays white until
    // again.draw().
    const auto& white = again.studio.canvas().bitmap.pixels;
    EXPECT_TRUE(std::all_of(white.begin(), white.end(), [](std::uint8_t b) { return b == 255; }));
    again.draw();
    EXPECT_EQ(again.studio.canvas().bitmap.pixels, made.studio.canvas().bitmap.pixels);
    // One draw in a fresh session is a whole run, so its recipe is Complete.
    EXPECT_EQ(again.studio.pictureRecipe().run, RecipeRun::Complete);
}

INSTANTIATE_TEST_SUITE_P(Recipes, RecipeRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Every track bar and list the settings file holds at one end of its range (the picture
// size kept small: its lists choose the size, not a value a run draws with). "Lissajous"
// cannot draw with delta 0, so its low end there is 1.
void setEveryControlAtAnEnd(Session& s, bool high) {
    // Keys without a control have nothing on the panel to set.
    for (const KeyDef& key : keyTable()) {
        if (!key.control) continue;
        const std::string name = key.control;
        // Every key that names a control is expected to find it on the panel.
        const Control* c = s.panel().find(name);
        std::string value;
        if (c->kind() == ControlKind::TrackBar) {
            const auto& bar = static_cast<const TrackBar&>(*c);
            int at = high ? bar.max() : bar.min();
            // std::max leaves the high end unchanged, since that maximum is already at least 1.
            if (name == "tbLissaDelta" && s.studio.currentStyle() == "lissajous") at = std::max(at, 1);
            value = std::to_string(at);
        } else if (c->kind() == ControlKind::List && name != "cbImageWidth" && name != "cbImageHeight") {
            const auto& list = static_cast<const ListControl&>(*c);
            // High takes the last item and low the first.
            value = list.items()[high ? list.items().size() - 1 : 0];
        } else {
            continue;
        }
        // The value goes through the same text path the settings file uses.
        s.studio.setControlFromText(name, value);
    }
}

// Each track bar's position and range, each list's choice.
std::string controlValues(Session& s) {
    // One line per control key. Controls that are neither track bars nor lists give only their
    // name.
    std::string out;
    for (const KeyDef& key : keyTable()) {
        if (!key.control) continue;
        const Control* c = s.panel().find(key.control);
        out += key.control;
        if (c->kind() == ControlKind::TrackBar) {
            const auto& bar = static_cast<const TrackBar&>(*c);
            out += "=" + std::to_string(bar.position()) + " in " + std::to_string(bar.min()) + ".." +
                   std::to_string(bar.max());
        } else if (c->kind() == ControlKind::List) {
            out += "=" + std::to_string(static_cast<const ListControl&>(*c).itemIndex());
        }
        out += "\n";
    }
    return out;
}

// One end case: a style index, which end of the ranges, and how the style was reached.
struct EndCase {
    int style;
    bool high;
    bool startUp;  // the style as start-up gives it, else as a switch to it does
};

// 8 style indices × 2 routes × 2 ends gives 32 cases.
std::vector<EndCase> endCases() {
    std::vector<EndCase> cases;
    for (int style = 0; style < 8; ++style)
        for (bool startUp : {true, false})
            for (bool high : {false, true}) cases.push_back({style, high, startUp});
    return cases;
}

class RecipeAtTheEnds : public ::testing::TestWithParam<EndCase> {};

// A picture drawn with every control at an end of its range, however the style was reached
// (start-up gives the Lissajous delta 0..20, a switch to "Lissajous" 1..8), reopens with
// every value and range as drawn and draws the same bytes.
TEST_P(RecipeAtTheEnds, EveryValueAndRangeComesBack) {
    const EndCase c = GetParam();
    // The internal style name is both written to the start-up settings file and checked against
    // currentStyle.
    const std::string style = styleList()[static_cast<std::size_t>(c.style)].internal;
    // A pointer lets one variable hold a session built by either constructor.
    std::unique_ptr<Session> made =
        c.startUp ? std::make_unique<Session>(style) : std::make_unique<Session>();
    if (!c.startUp) made->chooseStyle(c.style);
    // Both routes must arrive at the same style before the ends are set.
    ASSERT_EQ(made->studio.currentStyle(), style);
    ASSERT_TRUE(made->run([&] { setEveryControlAtAnEnd(*made, c.high); })) << made->host.messages.back();
    made->draw();
    // The reopened draw is compared against one whole run, not a picture made of several.
    ASSERT_EQ(made->studio.pictureRecipe().run, RecipeRun::Complete);
    const std::string png = made->dir.file("ends.png");
    ASSERT_TRUE(made->run([&] { made->studio.exportPng(png); }));

    // A default session, so the ranges seen after opening can only come from the recipe.
    Session again;
    ASSERT_TRUE(again.run([&] { again.studio.openFile(png); })) << again.host.messages.back();
    EXPECT_EQ(controlValues(again), controlValues(*made));
    EXPECT_EQ(again.settings(), made->settings());
    again.draw();
    // EXPECT_TRUE on == avoids printing two whole pixel vectors when it fails.
    EXPECT_TRUE(again.studio.canvas().bitmap.pixels == made->studio.canvas().bitmap.pixels);
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, RecipeAtTheEnds, ::testing::ValuesIn(endCases()), [](const auto& info) {
    std::string n = styleList()[static_cast<std::size_t>(info.param.style)].internal;
    // For example, a style's internal name followed by "_atStartUp_low".
    return n + (info.param.startUp ? "_atStartUp_" : "_switchedTo_") + (info.param.high ? "high" : "low");
});

// A value no run draws with comes back too: "Lissajous" with delta 0, exported before any
// run, reopens at 0 in the range 0..20, where a switch to the style gives 1..8.
TEST(RecipeRanges, AValueNoRunDrawsWithComesBack) {
    // Start-up in this style gives the delta the range 0..20.
    Session made("lissajous");
    made.panel().trackBar("tbLissaDelta").setPosition(0);
    const std::string png = made.dir.file("zero.png");
    // The picture is exported before any draw, so its recipe records no run.
    ASSERT_TRUE(made.run([&] { made.studio.exportPng(png); }));
    // Here a switch to the style would give 1..8. Position 0 and range 0..20 must therefore come
    // from the recipe.
    Session again;
    ASSERT_TRUE(again.run([&] { again.studio.openFile(png); })) << again.host.messages.back();
    const TrackBar& delta = again.panel().trackBar("tbLissaDelta");
    EXPECT_EQ(delta.position(), 0);
    EXPECT_EQ(delta.min(), 0);
    EXPECT_EQ(delta.max(), 20);
}

// A recipe without ranges (written before they were recorded) opens with the ranges its
// style switch gives, as it always did; a range of a control this program does not have is
// skipped.
TEST(RecipeRanges, WithoutThemOrWithOthersTheSwitchDecides) {
    Session made("lissajous");
    made.panel().trackBar("tbLissaDelta").setPosition(12);
    Recipe recipe = made.studio.currentRecipe();
    // The ranges survive the trip through recipe text unchanged.
    ASSERT_EQ(parseRecipe(recipeText(recipe)).ranges, recipe.ranges);
    struct Case {
        std::vector<RecipeRange> ranges;
        int delta, min, max;
    };
    // With no ranges, or only one for an unknown control, the switch gives 1..8 and delta 12 ends
    // at 8. With the delta's own range 0..20, the 12 is kept.
    const Case cases[] = {
        {{}, 8, 1, 8},
        {{{"tbSomethingLater", 1, 2}}, 8, 1, 8},
        {{{"tbSomethingLater", 1, 2}, {"tbLissaDelta", 0, 20}}, 12, 0, 20},
    };
    for (const Case& c : cases) {
        // The same recipe is reused, with only its ranges replaced for each case.
        recipe.ranges = c.ranges;
        Session again;
        // The recipe is applied directly, without a file.
        ASSERT_TRUE(again.run([&] { again.studio.applyRecipe(recipe); })) << again.host.messages.back();
        const TrackBar& delta = again.panel().trackBar("tbLissaDelta");
        EXPECT_EQ(delta.position(), c.delta);
        EXPECT_EQ(delta.min(), c.min);
        EXPECT_EQ(delta.max(), c.max);
    }
}

// An action taken on a session with six steps, and the run kind its recipe should then report.
struct RunCase {
    const char* name;
    std::function<void(Session&)> act;
    RecipeRun expected;
};

const RunCase kRunCases[] = {
    {"noRun", [](Session&) {}, RecipeRun::None},
    {"oneRun", [](Session& s) { s.draw(); }, RecipeRun::Complete},
    {"twoRunsOnTopOfEachOther",
     [](Session& s) {
         s.draw();
         s.draw();
     },
     RecipeRun::LastRunOnly},
    {"aStoppedRun",
     [](Session& s) {
         int passes = 0;
         // onEvents runs on each event pass of the run. On the third pass a second DrawOrStop
         // stops it.
         s.host.onEvents = [&s, &passes] {
             if (++passes == 3) s.studio.DrawOrStop();
         };
         s.draw();
         // Cleared before passes goes out of scope, because the handler refers to it.
         s.host.onEvents = nullptr;
     },
     RecipeRun::LastRunOnly},
    {"aSettingChangedDuringTheRun",
     [](Session& s) {
         int passes = 0;
         s.host.onEvents = [&s, &passes] {
             // A setting changed mid-run leaves a picture that no single set of settings
             // describes.
             if (++passes == 3) s.panel().checkBox("cbWobbleRotation").setChecked(false);
         };
         s.draw();
         s.host.onEvents = nullptr;
     },
     RecipeRun::LastRunOnly},
    {"aPathMadeDuringTheRun",
     [](Session& s) {
         int passes = 0;
         s.host.onEvents = [&s, &passes] {
             // A path made mid-run also stops the picture from being one whole run.
             if (++passes == 3) s.studio.btnPathMakeCircleClick();
         };
         s.draw();
         s.host.onEvents = nullptr;
     },
     RecipeRun::LastRunOnly},
    {"clearedAfterTheRun",
     [](Session& s) {
         s.draw();
         // After a clear, the picture no longer holds the whole recorded run.
         s.studio.btnClearClick();
     },
     RecipeRun::LastRunOnly},
    {"pathDotsDrawnAfterTheRun",
     [](Session& s) {
         s.draw();
         s.studio.btnPathMakeCircleClick();
     },
     RecipeRun::LastRunOnly},
    {"clearedThenDrawn",
     [](Session& s) {
         s.draw();
         s.studio.btnClearClick();
         // A draw after the clear is again one whole run, so the recipe is Complete.
         s.draw();
     },
     RecipeRun::Complete},
};

// The trailing underscore keeps this name apart from the RecipeRun enum.
class RecipeRun_ : public ::testing::TestWithParam<RunCase> {};

TEST_P(RecipeRun_, SaysWhetherThePictureIsOneWholeRun) {
    Session s;
    s.panel().trackBar("tbSteps").setPosition(6);
    GetParam().act(s);
    EXPECT_EQ(s.studio.pictureRecipe().run, GetParam().expected);
    const std::string png = s.dir.file("p.png");
    ASSERT_TRUE(s.run([&] { s.studio.exportPng(png); }));
    // The run kind is also read back from the exported file.
    EXPECT_EQ(parseRecipe(*readPngRecipe(png)).run, GetParam().expected);
    // The status line mentions "the last run only" exactly when the picture is LastRunOnly.
    const bool says = s.status().find("the last run only") != std::string::npos;
    EXPECT_EQ(says, GetParam().expected == RecipeRun::LastRunOnly) << s.status();
}

INSTANTIATE_TEST_SUITE_P(Pictures, RecipeRun_, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The recipe describes the run as it started, not controls moved after it.
TEST(RecipeOfARun, KeepsTheSettingsTheRunTook) {
    Session s;
    s.panel().trackBar("tbSteps").setPosition(6);
    const std::string before = s.settings();
    s.draw();
    // Moved after the run has started, so it must not reach the recipe.
    s.panel().trackBar("tbStartRadius").setPosition(120);
    // The recipe still holds the settings taken before the draw.
    EXPECT_EQ(s.studio.pictureRecipe().settings, before);
}

struct Refusal {
    const char* name;
    std::function<std::string(Session&)> file;  // makes the file to open, returns its name
    const char* says;
};

const Refusal kRefusals[] = {
    {"pngWithoutRecipe",
     [](Session& s) {
         // A PNG with no recipe text in it.
         writePng(s.studio.canvas().bitmap, s.dir.file("plain.png"));
         return s.dir.file("plain.png");
     },
     "carries no QuIlLora recipe"},
    {"damagedRecipe",
     [](Session& s) {
         std::string text = recipeText(s.studio.currentRecipe());
         // Ten characters cut from the end leave the recipe text unparseable.
         text.resize(text.size() - 10);
         writePng(s.studio.canvas().bitmap, s.dir.file("bad.png"), text);
         return s.dir.file("bad.png");
     },
     "recipe is damaged"},
    {"recipeOfAnUnknownStyle",
     [](Session& s) {
         Recipe r = s.studio.currentRecipe();
         // Settings naming a style the program does not list.
         r.settings = "[start]\r\nstyle=spiral\r\n";
         writePng(s.studio.canvas().bitmap, s.dir.file("odd.png"), recipeText(r));
         return s.dir.file("odd.png");
     },
     "\"spiral\" is not one of"},
    {"rangeNeverGiven",
     [](Session& s) {
         Recipe r = s.studio.currentRecipe();
         // A range that neither start-up nor a style switch gives.
         r.ranges = {{"tbLissaDelta", 0, 99}};
         writePng(s.studio.canvas().bitmap, s.dir.file("wide.png"), recipeText(r));
         return s.dir.file("wide.png");
     },
     "tbLissaDelta the range 0..99"},
    // A terabyte, sparse: refused from its size, never read.
    {"settingsFileFarTooLarge",
     [](Session& s) {
         std::ofstream(s.dir.file("huge.ini")) << "[start]\r\nstyle=sine\r\n";
         // 2^40 bytes. Resizing makes the file that large without writing its data.
         fs::resize_file(s.dir.file("huge.ini"), std::uintmax_t{1} << 40);
         return s.dir.file("huge.ini");
     },
     "is larger than 16 MB, the most a settings file may be."},
    {"missingFile", [](Session& s) { return s.dir.file("nowhere.png"); }, "nowhere.png"},
    {"aFolder", [](Session& s) { return s.dir.path().string(); }, "Is a directory"},
    {"otherKindOfFile",
     [](Session& s) {
         std::ofstream(s.dir.file("notes.txt")) << "hello\n";
         return s.dir.file("notes.txt");
     },
     "is none of these"},
};

TEST(OpenRefuses, WithAClearMessageAndNothingChanged) {
    for (const Refusal& r : kRefusals) {
        // Each refusal starts from a known state: settings saved, a one-point path, a drawn
        // picture and the status "before".
        Session s;
        s.panel().trackBar("tbSteps").setPosition(6);
        s.studio.saveCurrentSettings();
        s.studio.CurrentPath().AddPoint(0.5, 0.25);
        s.draw();
        s.panel().label("StatusBar1").setCaption("before");
        const std::string file = r.file(s);
        const std::string settings = s.settings();
        const std::string stored = fileBytes(s.studio.settingsPath());
        const auto pixels = s.studio.canvas().bitmap.pixels;
        std::set<std::string> files;
        // A listing of the folder, so any file created by the failed open would show up.
        for (const auto& e : fs::directory_iterator(s.dir.path())) files.insert(e.path().string());

        // The open must fail inside guarded and leave a message.
        EXPECT_FALSE(s.run([&] { s.studio.openFile(file); })) << r.name;
        ASSERT_FALSE(s.host.messages.empty()) << r.name;
        EXPECT_NE(s.host.messages.back().find(r.says), std::string::npos)
            << r.name << ": " << s.host.messages.back();
        EXPECT_EQ(s.settings(), settings) << r.name;
        // The stored settings file is byte for byte unchanged, so nothing was written to it.
        EXPECT_EQ(fileBytes(s.studio.settingsPath()), stored) << r.name;
        EXPECT_EQ(s.studio.canvas().bitmap.pixels, pixels) << r.name;
        EXPECT_EQ(s.studio.CurrentPath().GetLength(), 1) << r.name;
        EXPECT_EQ(s.status(), "before") << r.name;
        std::set<std::string> after;
        for (const auto& e : fs::directory_iterator(s.dir.path())) after.insert(e.path().string());
        // No file, not even a kept copy, was created by the refused open.
        EXPECT_EQ(after, files) << r.name;
    }
}

// Before the recipe replaces its style's stored settings, they are kept in a file of their
// own, which the status line names; a second opening keeps the first file.
TEST(OpenARecipe, KeepsTheStoredSectionItReplaces) {
    Session made;
    made.panel().trackBar("tbSteps").setPosition(9);
    made.draw();
    const std::string png = made.dir.file("nine.png");
    ASSERT_TRUE(made.run([&] { made.studio.exportPng(png); }));

    Session s;
    s.panel().trackBar("tbSteps").setPosition(4);
    s.panel().trackBar("tbStartRadius").setPosition(33);  // not yet saved: kept all the same
    s.studio.saveCurrentSettings();
    s.panel().trackBar("tbStartRadius").setPosition(34);
    ASSERT_TRUE(s.run([&] { s.studio.openFile(png); })) << s.host.messages.back();
    // The kept copy goes into a folder beside the settings file, named with the style and a
    // "_recipe" suffix.
    const std::string kept = s.dir.file("quillora_before/20240305_14_07_09__042_sine_recipe.ini");
    EXPECT_EQ(s.status(),
              "Opened the recipe of " + png + "; your previous sine settings are kept in " + kept);
    const std::string keptText = fileBytes(kept);
    EXPECT_NE(keptText.find("[start]\r\n"), std::string::npos);
    EXPECT_NE(keptText.find("[sine]\r\n"), std::string::npos);
    EXPECT_NE(keptText.find("\r\nsteps=4\r\n"), std::string::npos);
    // The unsaved 34 is kept, so the copy is taken from the panel and not only from the stored
    // file.
    EXPECT_NE(keptText.find("\r\nStartRadius=34\r\n"), std::string::npos);
    EXPECT_EQ(s.panel().trackBar("tbSteps").position(), 9);
    // The recipe's steps=9 is now both on the panel and in the stored settings.
    EXPECT_NE(fileBytes(s.studio.settingsPath()).find("\r\nsteps=9\r\n"), std::string::npos);

    ASSERT_TRUE(s.run([&] { s.studio.openFile(png); }));
    // The second opening gets a "-2" suffix instead of reusing the first kept name.
    EXPECT_NE(s.status().find("quillora_before/20240305_14_07_09__042-2_sine_recipe.ini"), std::string::npos)
        << s.status();
    // The first kept file still holds its steps=4.
    EXPECT_NE(fileBytes(kept).find("\r\nsteps=4\r\n"), std::string::npos);
}

// The follow options read the recipe's pointer until the real one moves over the picture.
TEST(OpenARecipe, PinsThePointerUntilItMoves) {
    Session made;
    made.host.pointer = {77, 88};
    made.panel().trackBar("tbSteps").setPosition(3);
    made.draw();
    Session s;
    s.host.pointer = {1, 2};
    ASSERT_TRUE(s.run([&] { s.studio.applyRecipe(made.studio.pictureRecipe()); }));
    // The recipe's pointer 77, 88 is read instead of the host's 1, 2.
    EXPECT_EQ(s.studio.getXMouse(), 77);
    EXPECT_EQ(s.studio.getYMouse(), 88);
    // Any mouse move over the picture releases the pin, so the host's pointer is read again.
    s.studio.Image1MouseMove({});
    EXPECT_EQ(s.studio.getXMouse(), 1);
}

TEST(OpenFiles, APathFileAndASettingsFileOpenToo) {
    Session s;
    { std::ofstream(s.dir.file("two.curve")) << "1\r\n2\r\n3\r\n4\r\n"; }
    ASSERT_TRUE(s.run([&] { s.studio.openFile(s.dir.file("two.curve")); }));
    EXPECT_EQ(s.studio.CurrentPath().GetLength(), 2);
    EXPECT_EQ(s.status(), "Loaded " + s.dir.file("two.curve"));

    { std::ofstream(s.dir.file("mine.ini")) << "[start]\nstyle=tan\n[tan]\nsteps=17\n[sine]\nsteps=3\n"; }
    ASSERT_TRUE(s.run([&] { s.studio.openFile(s.dir.file("mine.ini")); }));
    EXPECT_EQ(s.studio.currentStyle(), "tan");
    EXPECT_EQ(s.panel().trackBar("tbSteps").position(), 17);
    // The status uses the style's display name, not its internal one.
    EXPECT_EQ(s.status(), "Opened the Tan Thing settings of " + s.dir.file("mine.ini"));
}

TEST(ExportSvg, WritesTheLastRunsDocumentAsSaveWould) {
    Session s;
    // With no run yet there is no document to export, and no file is written.
    EXPECT_FALSE(s.run([&] { s.studio.exportSvg(s.dir.file("none.svg")); }));
    EXPECT_FALSE(fs::exists(s.dir.file("none.svg")));
    s.panel().trackBar("tbSteps").setPosition(3);
    s.draw();
    ASSERT_TRUE(s.run([&] { s.studio.exportSvg(s.dir.file("mine.svg")); }));
    // A name without an extension gets ".svg" added.
    ASSERT_TRUE(s.run([&] { s.studio.exportSvg(s.dir.file("bare")); }));
    // The save button writes its own file into the folder; its bytes are the reference here.
    ASSERT_TRUE(s.run([&] { s.studio.buttonSaveImageClick(); }));
    const std::string saved = fileBytes(s.dir.file("quillora20240305_14_07_09__042.svg"));
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(fileBytes(s.dir.file("mine.svg")), saved);
    EXPECT_EQ(fileBytes(s.dir.file("bare.svg")), saved);
}

}  // namespace
}  // namespace quill
