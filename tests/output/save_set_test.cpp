// The names and the time stamp of one save.
#include <gtest/gtest.h>

#include "output/SaveSet.h"

namespace quill {
namespace {

// One stamp case: the test label, the time to format and the exact stamp expected.
struct StampCase {
    const char* name;
    StampTime time;
    const char* stamp;
};

class SaveStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(SaveStamp, FollowsTheStampPattern) {
    EXPECT_EQ(saveStamp(GetParam().time), GetParam().stamp);
}

// The stamp is yyyyMMdd_HH_mm_ss__mmm, zero-padded on a 24-hour clock. For example, {2025, 12, 1,
// 21, 5, 3, 7} gives "20251201_21_05_03__007", with the milliseconds padded to three digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStamp,
    ::testing::Values(
        StampCase{"afternoon", {2024, 3, 5, 14, 7, 9, 42}, "20240305_14_07_09__042"},
        StampCase{"eveningTwentyFourHour", {2025, 12, 1, 21, 5, 3, 7}, "20251201_21_05_03__007"},
        StampCase{"midnight", {2026, 1, 1, 0, 0, 0, 0}, "20260101_00_00_00__000"},
        StampCase{"lastMillisecond", {1999, 12, 31, 23, 59, 59, 999}, "19991231_23_59_59__999"}),
    [](const auto& info) { return std::string(info.param.name); });

// One path case: the program path, and the folder, base and name expected from it.
struct NamesCase {
    const char* name;
    const char* program;
    const char* folder;
    const char* base;
    const char* programName;
};

class SaveNamesFor : public ::testing::TestWithParam<NamesCase> {};

// The folder keeps its trailing slash, the base is the folder plus the name, and the name loses
// only what follows its last dot.
TEST_P(SaveNamesFor, SplitsTheProgramPath) {
    const NamesCase& c = GetParam();
    const SaveNames names = saveNamesFor(c.program);
    EXPECT_EQ(names.folder, c.folder);
    EXPECT_EQ(names.base, c.base);
    EXPECT_EQ(names.name, c.programName);
}

// Only a dot inside the file name can start an extension, never one in a folder. Only the last
// extension goes, and a name whose only dot comes first keeps it. A bare name gives an empty
// folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveNamesFor,
    ::testing::Values(
        NamesCase{"withExtension", "/home/art/draw.exe", "/home/art/", "/home/art/draw", "draw"},
        NamesCase{"withoutExtension", "/home/art/draw", "/home/art/", "/home/art/draw", "draw"},
        NamesCase{"dotInTheFolder", "/home/a.b/draw", "/home/a.b/", "/home/a.b/draw", "draw"},
        NamesCase{"twoDots", "/opt/q/quill.app.bin", "/opt/q/", "/opt/q/quill.app", "quill.app"},
        NamesCase{"leadingDotOnly", "/opt/q/.quill", "/opt/q/", "/opt/q/.quill", ".quill"},
        NamesCase{"folderNameInTheName", "/art/art", "/art/", "/art/art", "art"},
        NamesCase{"bareName", "draw.exe", "", "draw", "draw"}),
    [](const auto& info) { return std::string(info.param.name); });

// The names a save makes are told apart from every other file of its folder.
TEST(SaveFileNames, AreTheNameAStampAndOneOfTheThreeExtensions) {
    // The rejected rows differ from a save name in one way each: a PNG extension, no extension, a
    // single underscore before the milliseconds, a letter in the date, another prefix, a letter
    // before the prefix, or text after the extension.
    const std::pair<const char*, bool> rows[] = {
        {"quillora20240305_14_07_09__042.svg", true},
        {"quillora20240305_14_07_09__042.curve", true},
        {"quillora20240305_14_07_09__042.ini", true},
        {"quillora20240305_14_07_09__042.png", false},
        {"quillora20240305_14_07_09__042", false},
        {"quillora20240305_14_07_09_042.svg", false},
        {"quillora2024030a_14_07_09__042.svg", false},
        {"other20240305_14_07_09__042.svg", false},
        {"quillora.ini", false},
        {"xquillora20240305_14_07_09__042.svg", false},
        {"quillora20240305_14_07_09__042.svg.bak", false},
    };
    for (const auto& [file, ours] : rows) EXPECT_EQ(isSaveFileName(file, "quillora"), ours) << file;
    // With an empty prefix the bare stamp and extension still match, and a value-initialised
    // StampTime still formats as a stamp the matcher accepts.
    EXPECT_TRUE(isSaveFileName(saveStamp({}) + ".svg", ""));
}

}  // namespace
}  // namespace quill
