// The window's own choices live beside the settings without disturbing them.
#include <gtest/gtest.h>

#include <fstream>

#include "settings/TextFile.h"
#include "settings/WindowOptions.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

// Reading before the settings file exists gives back the default passed in. Writing `true` then
// puts `showPathOverlay=1` as the last line of `[start]`, ahead of `[tan]`, and keeps the CRLF
// line ends and every other line byte for byte.
TEST(WindowOptions, RememberedBesideTheSettingsAndKeepsThem) {
    test::TempDir dir;
    const std::string ini = dir.file("quillora.ini");
    EXPECT_FALSE(ReadIniWindowOption(ini, "showPathOverlay", false));
    std::ofstream(ini, std::ios::binary) << "[start]\r\nstyle=tan\r\n[tan]\r\nsteps=9\r\n";
    WriteIniWindowOption(ini, "showPathOverlay", true);
    EXPECT_TRUE(ReadIniWindowOption(ini, "showPathOverlay", false));
    EXPECT_EQ(*readTextFile(ini), "[start]\r\nstyle=tan\r\nshowPathOverlay=1\r\n[tan]\r\nsteps=9\r\n");
    WriteIniWindowOption(ini, "showPathOverlay", false);
    // With `true` as the default, reading back `false` shows that a stored `false` is returned as
    // stored, not replaced by the default.
    EXPECT_FALSE(ReadIniWindowOption(ini, "showPathOverlay", true));
}

}  // namespace
}  // namespace quill
