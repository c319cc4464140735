// The snapshots of the user's settings kept before an opening replaces them: one folder of
// their own beside the settings file, the newest twenty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "base/Errors.h"
#include "output/PngFile.h"
#include "output/Recipe.h"
#include "studio/BeforeSnapshots.h"
#include "studio/Examples.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::FakeHost;
using test::TempDir;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder with its content.
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = fileBytes(e.path());
    return files;
}

TEST(BeforeSnapshots, TheNewestTwentyAreKeptAndOtherFilesLeftAlone) {
    TempDir dir;
    const std::string settings = dir.file("quillora.ini");
    EXPECT_EQ(snapshotFolder(settings), dir.file("quillora_before"));
    fs::create_directory(dir.file("quillora_before"));
    // The user's own files there, and names close to ours, are never counted or removed.
    const char* const others[] = {"notes.txt", "mine.ini", "20240305_14_07_09__042.ini",
                                  "20240305_14_07_09__04x_tan.ini", "20240305_14_07_09__042-_tan.ini"};
    for (const char* name : others) std::ofstream(dir.file(std::string("quillora_before/") + name)) << name;

    const std::string stamp = "20240305_14_07_09__042";
    for (int i = 1; i <= 25; ++i) {
        const std::string name = keepSnapshot(settings, stamp, "tan_recipe", "snapshot " + std::to_string(i));
        const std::string expected =
            i == 1 ? stamp + "_tan_recipe.ini" : stamp + "-" + std::to_string(i) + "_tan_recipe.ini";
        EXPECT_EQ(name, dir.file("quillora_before/" + expected));
    }
    std::map<std::string, std::string> expected;
    for (const char* name : others) expected[name] = name;
    for (int i = 6; i <= 25; ++i)
        expected[stamp + (i == 1 ? "" : "-" + std::to_string(i)) + "_tan_recipe.ini"] =
            "snapshot " + std::to_string(i);
    EXPECT_EQ(filesOf(dir.file("quillora_before")), expected);
}

// A writer killed outright leaves its temporary file; the next snapshot takes those of
// snapshot names and nothing else.
TEST(BeforeSnapshots, KilledWritersTemporariesGoBeforeTheNextSnapshot) {
    TempDir dir;
    fs::create_directory(dir.file("quillora_before"));
    const std::string stale = dir.file("quillora_before/.20240305_14_07_09__042_tan_recipe.ini.AbCdEf12.tmp");
    const std::string kept = dir.file("quillora_before/.notes.txt.AbCdEf12.tmp");
    for (const std::string& f : {stale, kept}) std::ofstream(f) << "half";
    keepSnapshot(dir.file("quillora.ini"), "20240305_14_07_10__000", "sine_recipe", "x");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(kept));
}

TEST(BeforeSnapshots, ASnapshotThatCannotBeWrittenIsAnError) {
    TempDir dir;
    std::ofstream(dir.file("quillora_before")) << "a file where the folder would be";
    EXPECT_THROW(keepSnapshot(dir.file("quillora.ini"), "20240305_14_07_09__042", "sine_recipe", "x"),
                 WriteError);
}

// A session that opens many recipes and examples leaves no snapshot beside the settings
// file: they are all in the folder, the newest twenty, each named in the status line.
TEST(BeforeSnapshots, OpeningsKeepThemInTheirFolder) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    studio.saveCurrentSettings();
    const std::string png = dir.file("picture.png");
    ASSERT_TRUE(studio.guarded([&] { studio.exportPng(png); }));
    fs::create_directory(dir.file("examples"));
    std::ofstream(dir.file("examples/plain.ini")) << "[start]\nstyle=sine\n[sine]\nsteps=3\n";
    const ExampleRecipe example = listExamples(dir.file("examples")).at(0);

    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(studio.guarded([&] { studio.openFile(png); })) << host.messages.back();
        const std::string& status = studio.panel().label("StatusBar1").caption();
        EXPECT_NE(status.find("kept in " + dir.file("quillora_before/")), std::string::npos) << status;
        EXPECT_EQ(openExample(studio, example).rfind(dir.file("quillora_before/"), 0), 0u);
    }
    std::size_t beside = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        beside += e.path().filename().string().rfind("quillora_before_", 0) == 0;
    EXPECT_EQ(beside, 0u);
    EXPECT_EQ(filesOf(dir.file("quillora_before")).size(), static_cast<std::size_t>(kKeptSnapshots));
}

}  // namespace
}  // namespace quill
