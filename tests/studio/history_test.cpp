// The history: kept pictures with their recipes, read back newest first in a later session,
// the limit with starred entries never pushed out, damaged entries left out, and what a
// Studio's picture gives.
#include "studio/History.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Errors.h"
#include "output/PngFile.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::FakeHost;
using test::TempDir;

// Makes a repeatable RGB picture, three bytes a pixel, where byte i is seed + 7·i mod 256 (seed 1
// gives 1, 8, 15, …). The size is widened before multiplying.
Bitmap picture(int width, int height, std::uint8_t seed) {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

// Makes a complete recipe with a two-point path and CRLF settings naming the style and its steps.
Recipe recipeNamed(const std::string& style, int steps) {
    Recipe r;
    r.run = RecipeRun::Complete;
    r.path = {kCoord(-2, 0), kCoord(2, 0.25)};
    r.settings =
        "[start]\r\nstyle=" + style + "\r\n[" + style + "]\r\nsteps=" + std::to_string(steps) + "\r\n";
    return r;
}

// Gives seconds n/1000 mod 60 and milliseconds n mod 1000, so `stampOf(1)` is
// "20240305_14_07_00__001" and `stampOf(1234)` ends "_01__234".
std::string stampOf(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "20240305_14_07_%02d__%03d", n / 1000 % 60, n % 1000);
    return text;
}

TEST(History, KeptPicturesComeBackNewestFirstWithTheirRecipes) {
    TempDir dir;
    {
        History h(dir.file("history"));
        // Loading with no folder yet skips nothing and leaves the history empty.
        EXPECT_EQ(h.load().count, 0);  // no folder yet: an empty history
        h.keep(recipeNamed("sine", 10), picture(300, 200, 1), stampOf(1));
        h.keep(recipeNamed("tan", 11), picture(40, 30, 2), stampOf(2));
        h.keep(recipeNamed("circles", 12), picture(600, 600, 3), stampOf(3));
        ASSERT_EQ(h.size(), 3u);
        // Entry names are an eight-digit number, "_", the stamp and ".png". The newest, number 3,
        // is at index 0.
        EXPECT_EQ(h.entries()[0].name, "00000003_" + stampOf(3) + ".png");
    }
    History again(dir.file("history"));
    // A fresh History reads the same three entries back, newest first.
    EXPECT_EQ(again.load().count, 0);
    ASSERT_EQ(again.size(), 3u);
    const char* styles[] = {"circles", "tan", "sine"};
    const std::uint8_t seeds[] = {3, 2, 1};
    const int sizes[][2] = {{600, 600}, {40, 30}, {300, 200}};
    for (std::size_t i = 0; i < 3; ++i) {
        const HistoryEntry& e = again.entries()[i];
        EXPECT_EQ(historyEntryStyle(e), styles[i]);
        // The steps were 10, 11, 12 in keeping order, so reading newest first gives 12 − i.
        EXPECT_EQ(recipeText(e.recipe), recipeText(recipeNamed(styles[i], 12 - static_cast<int>(i))));
        // The stored thumbnail matches a thumbnail made again from the same picture.
        const Bitmap thumb = thumbnailOf(picture(sizes[i][0], sizes[i][1], seeds[i]));
        EXPECT_EQ(e.thumbnail.width, thumb.width);
        EXPECT_EQ(e.thumbnail.pixels, thumb.pixels);
        EXPECT_FALSE(e.starred);
        // An entry is an exported picture's form: File > Open reads its recipe.
        EXPECT_EQ(*readPngRecipe(dir.file("history/" + e.name)), recipeText(e.recipe));
    }
}

TEST(History, ThumbnailsAverageThePixelsTheyCover) {
    // A 600×300 one-pixel checkerboard of 0 and 255.
    Bitmap b = picture(600, 300, 0);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            for (int c = 0; c < 3; ++c) b.row(y)[x * 3 + c] = (x + y) % 2 ? 255 : 0;  // a fine check
    // The 2:1 shape is kept: the thumbnail is kHistoryThumbnailSide wide and half as high.
    const Bitmap t = thumbnailOf(b);
    EXPECT_EQ(t.width, kHistoryThumbnailSide);
    EXPECT_EQ(t.height, kHistoryThumbnailSide / 2);
    // The check averages to grey, not to black or white.
    for (const std::uint8_t v : t.pixels) EXPECT_NEAR(v, 128, 14);
    // A picture already smaller than the thumbnail size comes back unchanged.
    const Bitmap small = picture(20, 10, 5);
    EXPECT_EQ(thumbnailOf(small).pixels, small.pixels);
}

TEST(History, AtMostTheLimitAndStarredEntriesAreNeverPushedOut) {
    TempDir dir;
    const std::string folder = dir.file("history") + "/";
    History h(folder);
    h.keep(recipeNamed("sine", 3), picture(8, 8, 1), stampOf(1));
    h.keep(recipeNamed("sine", 4), picture(8, 8, 2), stampOf(2));
    // With two entries held newest first, index 1 is the oldest, number 1.
    h.setStarred(1, true);  // the oldest
    // Fill up to the limit with copies, as earlier sessions would have left them.
    const std::string model = folder + h.entries()[0].name;
    // Numbers 3 through kHistoryLimit, together with entries 1 and 2, fill the folder exactly to
    // the limit.
    for (int n = 3; n <= kHistoryLimit; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%08d_%s.png", n, stampOf(n).c_str());
        fs::copy_file(model, folder + name);
    }
    History full(folder);
    // None of the copies are skipped, and the star on entry 1 is read back from the folder.
    EXPECT_EQ(full.load().count, 0);
    ASSERT_EQ(full.size(), static_cast<std::size_t>(kHistoryLimit));
    EXPECT_TRUE(full.entries().back().starred);

    // Two more keeps over the limit push out the two oldest unstarred entries, numbers 2 and 3.
    // Starred entry 1 stays last and number 4 is next to it.
    full.keep(recipeNamed("tan", 5), picture(8, 8, 9), stampOf(kHistoryLimit + 1));
    full.keep(recipeNamed("tan", 6), picture(8, 8, 9), stampOf(kHistoryLimit + 2));
    ASSERT_EQ(full.size(), static_cast<std::size_t>(kHistoryLimit));
    EXPECT_EQ(historyEntryStyle(full.entries()[0]), "tan");
    // The starred oldest stays; the two next-oldest unstarred went, files and all.
    EXPECT_EQ(full.entries().back().number, 1);
    EXPECT_TRUE(full.entries().back().starred);
    EXPECT_EQ(full.entries()[full.size() - 2].number, 4);
    EXPECT_FALSE(fs::exists(folder + "00000002_" + stampOf(2) + ".png"));
    EXPECT_FALSE(fs::exists(folder + "00000003_" + stampOf(3) + ".png"));
    EXPECT_TRUE(fs::exists(folder + full.entries().back().name));

    // Stars last across starts; unstarring and removing change the folder too.
    History later(folder);
    later.load();
    EXPECT_TRUE(later.entries().back().starred);
    // Unstarring and removing the newest change the folder, so a later load sees limit − 1 entries
    // and no star.
    later.setStarred(later.size() - 1, false);
    const std::string newest = folder + later.entries()[0].name;
    later.remove(0);
    EXPECT_FALSE(fs::exists(newest));
    History last(folder);
    last.load();
    EXPECT_EQ(last.size(), static_cast<std::size_t>(kHistoryLimit - 1));
    EXPECT_FALSE(last.entries().back().starred);
}

TEST(History, ADamagedEntryIsLeftOutAndTheOthersRead) {
    TempDir dir;
    const std::string folder = dir.file("history") + "/";
    History h(folder);
    h.keep(recipeNamed("sine", 3), picture(8, 8, 1), stampOf(1));
    h.keep(recipeNamed("sine", 4), picture(8, 8, 2), stampOf(2));
    struct Damage {
        const char* name;
        std::string bytes;
    };
    // The first half of a real entry's bytes, used as a truncated picture.
    std::string cut;
    {
        std::ifstream in(folder + h.entries()[0].name, std::ios::binary);
        cut.assign(std::istreambuf_iterator<char>(in), {});
        cut.resize(cut.size() / 2);
    }
    // Each name has an entry's form; the contents are junk, truncated or empty.
    const Damage damages[] = {
        {"00000007_1.png", "not a picture at all"},
        {"00000008_2.png", cut},
        {"00000009_3.png", ""},
    };
    for (const Damage& d : damages) std::ofstream(folder + d.name, std::ios::binary) << d.bytes;
    // A file not named like an entry is not counted among the skipped.
    std::ofstream(folder + "notes.txt") << "not an entry";
    History again(folder);
    const History::Skipped skipped = again.load();
    // The three damaged files are skipped, and the first report names `00000009_3.png`.
    EXPECT_EQ(skipped.count, 3);
    EXPECT_NE(skipped.first.find("00000009_3.png"), std::string::npos) << skipped.first;
    ASSERT_EQ(again.size(), 2u);
    // Damaged files stay where they are; the next entry numbers after them.
    EXPECT_TRUE(fs::exists(folder + "00000009_3.png"));
    again.keep(recipeNamed("tan", 5), picture(8, 8, 3), stampOf(3));
    // Numbering continues after the highest number in the folder, damaged ones included, so the
    // next entry is 10.
    EXPECT_EQ(again.entries()[0].number, 10);
}

// The input mixes CRLF, blank lines and surrounding spaces. Names with seven digits, "x" after the
// underscore, `.jpg`, or a path part are all dropped.
TEST(History, StarredListTakesEntryNamesOnly) {
    const auto names = parseStarredList(
        "00000001_20240305_14_07_09__042.png\r\n\n  00000002_1.png \njunk\n"
        "0000003_1.png\n00000004_x.png\n00000005_1.jpg\n../00000006_1.png");
    EXPECT_EQ(names, (std::vector<std::string>{"00000001_20240305_14_07_09__042.png", "00000002_1.png"}));
}

// Steps set to 6 keep each run short.
struct Session {
    Session() : host(dir.file("quillora")), studio(host) {
        studio.FormCreate();
        studio.panel().trackBar("tbSteps").setPosition(6);
    }
    TempDir dir;
    FakeHost host;
    Studio studio;
};

TEST(History, AStudioPictureIsKeptOnceAndOnlyWhenARunDrewIt) {
    Session s;
    History h(s.studio.files().historyFolder);
    // The history folder is "history/" beside the host's base path.
    EXPECT_EQ(h.folder(), s.dir.file("history/"));
    // With no run yet, the picture is only the settings, so nothing is kept.
    EXPECT_FALSE(h.keepPicture(s.studio));  // no run yet: the settings only
    ASSERT_TRUE(s.studio.guarded([&] { s.studio.DrawOrStop(); }));
    EXPECT_TRUE(h.keepPicture(s.studio));
    EXPECT_EQ(recipeText(h.entries()[0].recipe), recipeText(s.studio.pictureRecipe()));
    EXPECT_EQ(h.entries()[0].recipe.run, RecipeRun::Complete);
    EXPECT_EQ(h.entries()[0].thumbnail.pixels, thumbnailOf(s.studio.canvas().bitmap).pixels);
    // Keeping the same picture again is refused.
    EXPECT_FALSE(h.keepPicture(s.studio));  // the same picture again
    // A second run on top: "last run only", a new entry.
    ASSERT_TRUE(s.studio.guarded([&] { s.studio.DrawOrStop(); }));
    EXPECT_TRUE(h.keepPicture(s.studio));
    // A second run drawn over the first gives a recipe of the last run only, kept as a new entry.
    EXPECT_EQ(h.entries()[0].recipe.run, RecipeRun::LastRunOnly);
    EXPECT_EQ(h.size(), 2u);
}

}  // namespace
}  // namespace quill
