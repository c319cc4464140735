// quillora-render --where: the renderer, copied into a prefix, decides as the window does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

TEST(RenderWhere, PortableBesideTheProgramInstalledInTheUsersFolders) {
    TempDir dir;
    const std::string bin = dir.file("prefix/bin"), home = dir.file("home");
    fs::create_directories(bin);
    fs::create_directories(home);
    // The renderer is copied into prefix/bin so that its decisions depend on the copy's own
    // folder.
    fs::copy_file(QUILL_RENDER_EXE, bin + "/quillora-render");
    auto where = [&] {
        const std::string out = dir.file("where.txt");
        // env -i clears the environment so only HOME steers the answer.
        const std::string command = "env -i HOME=" + home + " " + bin + "/quillora-render --where > " + out;
        EXPECT_EQ(std::system(command.c_str()), 0);
        return slurp(out);
    };

    // With no settings file beside it and no share/quillora folder, the copy is portable and every
    // path sits beside the program.
    EXPECT_EQ(where(), "settings file  " + bin + "/quillora.ini\npath file      " + bin +
                           "/quillora.curve\nsave folder    " + bin + "/\nhistory folder " + bin +
                           "/history/\nwhy            portable (everything beside the program)\n");

    // A share/quillora folder in the prefix makes it installed: paths move under HOME's .config,
    // Pictures and .local/share.
    fs::create_directories(dir.file("prefix/share/quillora"));
    EXPECT_EQ(where(), "settings file  " + home + "/.config/QuIlLora/quillora.ini\npath file      " + home +
                           "/.config/QuIlLora/quillora.curve\nsave folder    " + home +
                           "/Pictures/QuIlLora/\nhistory folder " + home +
                           "/.local/share/QuIlLora/history/\nwhy            installed (data folder " +
                           dir.file("prefix/share/quillora") + ", no settings file beside the program)\n");

    // A settings file beside the program makes it portable again despite the data folder, and
    // asking --where creates nothing under HOME.
    std::ofstream(bin + "/quillora.ini") << "[start]\n";
    EXPECT_NE(where().find("why            portable"), std::string::npos);
    EXPECT_FALSE(fs::exists(home + "/.config"));

    // The window's "Save to folder..." choice wins while the folder is there.
    const std::string art = dir.file("art");
    fs::create_directories(art);
    // saveFolder in that settings file replaces the save folder while the named folder exists.
    std::ofstream(bin + "/quillora.ini") << "[start]\nsaveFolder=" << art << "\n";
    EXPECT_NE(where().find("save folder    " + art + "/\n"), std::string::npos) << where();
    EXPECT_NE(where().find("saves go to the chosen folder"), std::string::npos);
}

}  // namespace
}  // namespace quill::test
