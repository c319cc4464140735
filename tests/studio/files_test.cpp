// Where the Studio keeps its files, and settings that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "geometry/Curve.h"
#include "settings/TextFile.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::FakeHost;
using test::TempDir;

// Saved file names in these tests carry this fixed stamp.
constexpr const char* kStamp = "20240305_14_07_09__042";

// A cleared canvas is all 255 bytes, so any byte other than 255 counts as something drawn.
bool drewSomething(Studio& studio) {
    const auto& px = studio.canvas().bitmap.pixels;
    return std::any_of(px.begin(), px.end(), [](std::uint8_t v) { return v != 255; });
}

// Holds the full paths of every file and folder at any depth, in a set, so that two listings
// compare equal whatever order the iterator gives.
std::set<std::string> filesUnder(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().string());
    return names;
}

// The members are built in declaration order (dir, ini, host, studio), which lets the initializer
// list use `dir` for the host and the host for the Studio.
class ReadOnlySettings : public ::testing::Test {
protected:
    ReadOnlySettings() : host(dir.file("draw")), studio(host) {
        // The file is written and made read-only before FormCreate, so start-up reads `kContent`
        // and every save the Studio tries afterwards fails with "Permission denied".
        std::ofstream(ini) << kContent;
        ::chmod(ini.c_str(), 0444);
        studio.FormCreate();
    }
    // The handler runs through `guarded`, which returns whether it ended without an error. The
    // member pointer lets one helper run any of the Studio's no-argument handlers.
    bool run(void (Studio::*handler)()) {
        return studio.guarded([&] { (studio.*handler)(); });
    }
    const std::string& status() { return studio.panel().label("StatusBar1").caption(); }

    // Later checks compare `readTextFile(ini)` with this text to show that nothing was written.
    static constexpr const char* kContent =
        "[start]\nstyle=sine\n[sine]\nsteps=2\ngrainStart=5\n[tan]\nsteps=7\n";
    TempDir dir;
    std::string ini = dir.file("draw.ini");
    FakeHost host;
    Studio studio;
};

TEST_F(ReadOnlySettings, TheRunDrawsAndTheStatusLineSaysWhyOnce) {
    // The expected status line is the settings path followed by the system's error text.
    const std::string said = "Settings could not be saved to " + ini + ": Permission denied";
    // The failed save goes to the status line, not to a host message, and the drawing still
    // happens.
    ASSERT_TRUE(run(&Studio::DrawOrStop));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(drewSomething(studio));
    EXPECT_EQ(status(), said);
    EXPECT_EQ(readTextFile(ini), kContent);

    // The same failure a second time leaves the status line empty, so a lasting failure is told
    // only once.
    ASSERT_TRUE(run(&Studio::DrawOrStop));
    EXPECT_EQ(status(), "");
    ASSERT_TRUE(run(&Studio::btnClearClick));
    EXPECT_EQ(status(), "");
    // Clear whites the picture even though its settings save fails.
    EXPECT_FALSE(drewSomething(studio));

    // Once it works again, the next failure is told again.
    ::chmod(ini.c_str(), 0644);
    // With write permission back, Clear's save succeeds and the file changes. That success lets
    // the failure after the next `chmod 0444` be told again.
    ASSERT_TRUE(run(&Studio::btnClearClick));
    EXPECT_NE(readTextFile(ini), kContent);
    ::chmod(ini.c_str(), 0444);
    ASSERT_TRUE(run(&Studio::btnClearClick));
    EXPECT_EQ(status(), said);
    EXPECT_TRUE(host.messages.empty());
}

// Choice 1 is "tan". Saving the "sine" settings being left fails, yet the switch goes on and loads
// tan's `steps=7` from the file. The message names the style whose settings were not kept.
TEST_F(ReadOnlySettings, AStyleSwitchGoesOnAndNamesTheStyleNotKept) {
    studio.panel().list("comboStyleSelector").choose(1);
    ASSERT_TRUE(run(&Studio::comboStyleSelectorChange));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(studio.currentStyle(), "tan");
    EXPECT_EQ(studio.panel().trackBar("tbSteps").position(), 7);
    EXPECT_EQ(status(), "Settings of Sine Wobble could not be saved to " + ini + ": Permission denied");
    EXPECT_EQ(readTextFile(ini), kContent);
}

// The chosen folder is used for the session even though it could not be stored in the settings,
// and one status line says both.
TEST_F(ReadOnlySettings, AChosenSaveFolderHoldsForTheSessionAndSaysWhyItIsNotKept) {
    const std::string art = dir.file("art");
    fs::create_directory(art);
    ASSERT_TRUE(studio.guarded([&] { studio.setSaveFolder(art, true); }));
    EXPECT_EQ(studio.saveFolder(), art);
    EXPECT_EQ(status(), "Save writes into " + art +
                            " until the window closes; settings could not be saved to " + ini +
                            ": Permission denied");
    EXPECT_EQ(readTextFile(ini), kContent);
    ASSERT_TRUE(studio.guarded([&] { studio.buttonSaveImageClick(); }));
    // Save writes into the chosen folder, with file names starting with the host's base name
    // "draw" and then the stamp.
    EXPECT_TRUE(fs::exists(art + "/draw" + std::string(kStamp) + ".ini"));
}

// An installed program: prefix/bin/quillora beside prefix/share/quillora, an empty home.
class Installed : public ::testing::Test {
protected:
    // The program sits at `prefix/bin/quillora`, and `lookForInstallation` gets an Environment
    // with only `home` filled in.
    Installed() : host(dir.file("prefix/bin/quillora")), studio(host) {
        fs::create_directories(dir.file("prefix/bin"));
        fs::create_directories(dir.file("prefix/share/quillora"));
        fs::create_directories(home);
        studio.lookForInstallation(Environment{{}, home, {}});
    }
    TempDir dir;
    std::string home = dir.file("home");
    // The tests expect the settings under this folder of the home folder.
    std::string config = home + "/.config/QuIlLora/";
    FakeHost host;
    Studio studio;
};

// The curve file holds four numbers, which come back as a path of length 2.
TEST_F(Installed, SettingsAndPathComeFromTheUsersFolderAndSavesGoToPictures) {
    fs::create_directories(config);
    std::ofstream(config + "quillora.ini") << "[start]\nstyle=tan\n[tan]\nsteps=2\ngrainStart=5\n";
    std::ofstream(config + "quillora.curve") << "-1\n0\n1\n0.5\n";
    const auto prefixBefore = filesUnder(dir.file("prefix"));

    studio.FormCreate();
    EXPECT_EQ(studio.currentStyle(), "tan");
    // Four numbers read as x,y pairs give two points.
    EXPECT_EQ(studio.CurrentPath().GetLength(), 2);
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    ASSERT_TRUE(studio.guarded([&] { studio.buttonSaveImageClick(); })) << host.messages.back();

    // Saves go to `home/Pictures/QuIlLora` with the base name "quillora" and the stamp. The status
    // line lists the three files as `.svg`, `.curve`, `.ini`.
    const std::string saved = home + "/Pictures/QuIlLora/quillora" + kStamp;
    for (const char* ext : {".svg", ".curve", ".ini"}) EXPECT_TRUE(fs::exists(saved + ext)) << ext;
    EXPECT_EQ(studio.panel().label("StatusBar1").caption(),
              "Saved " + saved + ".svg, " + saved + ".curve, " + saved + ".ini");
    // Nothing under the installation prefix is created or changed by start-up, drawing or saving.
    EXPECT_EQ(filesUnder(dir.file("prefix")), prefixBefore);
}

// The chosen folder is removed after it was set. The save then falls back to the pictures folder
// and says so in parentheses.
TEST_F(Installed, AChosenFolderThatHasGoneSendsTheSaveToThePicturesFolder) {
    studio.FormCreate();
    const std::string art = dir.file("art");
    fs::create_directory(art);
    ASSERT_TRUE(studio.guarded([&] { studio.setSaveFolder(art, true); }));
    fs::remove(art);
    ASSERT_TRUE(studio.guarded([&] { studio.buttonSaveImageClick(); }));
    const std::string pictures = home + "/Pictures/QuIlLora/";
    EXPECT_TRUE(fs::exists(pictures + "quillora" + kStamp + ".ini"));
    const std::string& said = studio.panel().label("StatusBar1").caption();
    EXPECT_NE(said.find("(the save folder " + art + " is gone, so the files went to " + pictures + ")"),
              std::string::npos)
        << said;
}

// Export dialogs start in the folder last exported to; before the first export, or once
// that folder has gone, in the pictures folder Save writes into, made for the purpose; with
// no usable save folder, in the home folder ("").
TEST_F(Installed, ExportStartsInTheLastExportFolderElseTheSaveFolder) {
    studio.FormCreate();
    const std::string pictures = home + "/Pictures/QuIlLora";
    // The pictures folder does not exist yet; asking for the export folder creates it.
    ASSERT_FALSE(fs::exists(pictures));
    EXPECT_EQ(studio.exportFolder(), pictures);
    EXPECT_TRUE(fs::is_directory(pictures));
    const std::string out = dir.file("out");
    fs::create_directory(out);
    ASSERT_TRUE(studio.guarded([&] { studio.exportPng(out + "/a.png"); }));
    // A successful export moves the start folder to the folder of the exported file.
    EXPECT_EQ(studio.exportFolder(), out);
    // A save does not move where exports start.
    ASSERT_TRUE(studio.guarded([&] { studio.buttonSaveImageClick(); }));
    EXPECT_EQ(studio.exportFolder(), out);
    fs::remove_all(out);
    // Once the last export folder is gone, the answer falls back to the pictures folder.
    EXPECT_EQ(studio.exportFolder(), pictures);
    fs::remove_all(home + "/Pictures");
    // A plain file where `Pictures` should be keeps the folder from being made, so the answer is
    // the empty string (the home folder).
    std::ofstream(home + "/Pictures") << "not a folder";
    EXPECT_EQ(studio.exportFolder(), "");
}

// File > Show last saved in folder: the folder of the last file saved or exported, else the
// save folder while it exists.
TEST_F(Installed, LastSavedFolderFollowsSavesAndExports) {
    studio.FormCreate();
    const std::string pictures = home + "/Pictures/QuIlLora";
    // Both answers are empty before anything has been saved or exported.
    EXPECT_EQ(studio.lastSavedFile(), "");
    EXPECT_EQ(studio.lastSavedFolder(), "");
    ASSERT_TRUE(studio.guarded([&] { studio.buttonSaveImageClick(); }));
    // After a save, the last saved file is the `.ini` of the three.
    EXPECT_EQ(studio.lastSavedFile(), pictures + "/quillora" + kStamp + ".ini");
    EXPECT_EQ(studio.lastSavedFolder(), pictures);
    const std::string out = dir.file("out");
    fs::create_directory(out);
    ASSERT_TRUE(studio.guarded([&] { studio.exportPng(out + "/b.png"); }));
    // An export replaces it, and the folder follows.
    EXPECT_EQ(studio.lastSavedFile(), out + "/b.png");
    EXPECT_EQ(studio.lastSavedFolder(), out);
    fs::remove_all(out);
    // With the export folder removed, the answer falls back to the save folder, which still
    // exists.
    EXPECT_EQ(studio.lastSavedFolder(), pictures);
}

// Temporary files that writers killed outright left beside the settings file go at start-up,
// those in the pictures folder before a save; files of other names stay.
TEST_F(Installed, KilledWritersLeftoversGoBeforeTheFolderIsWrittenInto) {
    // A stale name is "." plus a name the program writes plus "." plus eight characters and
    // ".tmp". A kept name differs in its base name, has a four-character middle part, or uses
    // `.png`, which Save does not write.
    const std::string pictures = home + "/Pictures/QuIlLora/";
    fs::create_directories(config);
    fs::create_directories(pictures);
    const std::string tail = ".AbCdEf12.tmp";
    const std::vector<std::string> stale = {
        config + ".quillora.ini" + tail,
        config + ".quillora.curve" + tail,
        config + ".quillora_before_recipe_20230101_10_00_00__000.ini" + tail,
        config + ".quillora_before_Spiral_2.ini" + tail,
        pictures + ".quillora20230101_10_00_00__000.svg" + tail,
        pictures + ".quillora20230101_10_00_00__000.curve" + tail,
        pictures + ".quillora20230101_10_00_00__000.ini" + tail,
    };
    const std::vector<std::string> kept = {
        config + ".notes.txt" + tail,          config + ".quillora.ini.AbCd.tmp",
        config + ".other_before_x.ini" + tail, pictures + ".holiday.jpg" + tail,
        pictures + ".quillora.png" + tail,     pictures + ".quillora20230101_10_00_00__000.png" + tail,
    };
    // Writes each file of both lists with placeholder content.
    for (const auto* names : {&stale, &kept})
        for (const std::string& f : *names) std::ofstream(f) << "half";
    // Counts how many files of a list still exist.
    const auto left = [](const std::vector<std::string>& files) {
        return static_cast<int>(
            std::count_if(files.begin(), files.end(), [](const std::string& f) { return fs::exists(f); }));
    };
    studio.FormCreate();
    // Start-up cleared the four in the settings folder; the three in the pictures folder wait for
    // a save.
    EXPECT_EQ(left(stale), 3);  // the pictures folder's, until a save
    ASSERT_TRUE(studio.guarded([&] { studio.buttonSaveImageClick(); }));
    EXPECT_EQ(left(stale), 0);
    EXPECT_EQ(left(kept), static_cast<int>(kept.size()));
}

// With no settings folder yet, Clear's save creates both the folder and `quillora.ini` without a
// status message, and nothing is written beside the program.
TEST_F(Installed, AFirstRunMakesTheSettingsFolder) {
    studio.FormCreate();
    ASSERT_TRUE(studio.guarded([&] { studio.btnClearClick(); }));
    EXPECT_TRUE(fs::is_regular_file(config + "quillora.ini"));
    EXPECT_EQ(studio.panel().label("StatusBar1").caption(), "");
    EXPECT_TRUE(filesUnder(dir.file("prefix/bin")).empty());
}

}  // namespace
}  // namespace quill
