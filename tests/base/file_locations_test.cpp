// Where the files live: portable beside the program, or installed in the user's folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "base/FileLocations.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// A prefix with bin/ and, when installed, share/quillora/; a home beside it.
struct Layout {
    // Every path of the layout lies under one temporary root, with bin and home as siblings below
    // it.
    test::TempDir root;
    std::string bin = root.file("prefix/bin");
    std::string home = root.file("home");
    // Only the installed layout gets prefix/share/quillora; in the tests below, that folder is
    // what separates Installed results from Portable ones.
    explicit Layout(bool installed) {
        fs::create_directories(bin);
        fs::create_directories(home);
        if (installed) fs::create_directories(root.file("prefix/share/quillora"));
    }
    // The file's folders are made first, and the text defaults to empty, because where only the
    // file's presence counts, an empty file is enough.
    void put(const std::string& file, const std::string& text = "") const {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file) << text;
    }
};

TEST(LocateFiles, ABuildTreeOrUnpackedCopyKeepsEverythingBesideTheProgram) {
    Layout l(false);
    // The environment here has empty config and pictures variables and only a home, so nothing but
    // the program's folder decides.
    const FileLocations f = locateFiles(l.bin, "quillora", Environment{{}, l.home, {}});
    EXPECT_EQ(f.mode, FilesMode::Portable);
    EXPECT_EQ(f.saveReason, SaveReason::Portable);
    EXPECT_EQ(f.settingsFile, l.bin + "/quillora.ini");
    EXPECT_EQ(f.pathFile, l.bin + "/quillora.curve");
    EXPECT_EQ(f.saveBase(), l.bin + "/quillora");
    EXPECT_TRUE(f.dataFolder.empty());
}

// Even with share/quillora present, a settings file named after the program ("draw" gives
// draw.ini) beside it turns the copy portable.
TEST(LocateFiles, ASettingsFileBesideAnInstalledProgramMakesItPortable) {
    Layout l(true);
    l.put(l.bin + "/draw.ini");
    const FileLocations f = locateFiles(l.bin, "draw", Environment{{}, l.home, {}});
    EXPECT_EQ(f.mode, FilesMode::Portable);
    EXPECT_EQ(f.settingsFile, l.bin + "/draw.ini");
    EXPECT_EQ(f.saveBase(), l.bin + "/draw");
}

// Each row sets which variables exist and what user-dirs.dirs holds, and gives the expected config
// and pictures folders relative to the home.
struct InstalledCase {
    const char* name;
    bool configVar, picturesVar;
    const char* userDirs;  // content of <config>/user-dirs.dirs, or nullptr
    const char* config;    // expected, relative to the home
    const char* pictures;
};

class Installed : public ::testing::TestWithParam<InstalledCase> {};

TEST_P(Installed, KeepsSettingsAndSavesInTheUsersFolders) {
    const InstalledCase& c = GetParam();
    Layout l(true);
    // A read-only installation (as root installs it) is decided the same way.
    ::chmod(l.bin.c_str(), 0555);
    // The two XDG variables are set only when the row asks for them, pointing at cfg and Art under
    // the home.
    Environment env{{}, l.home, {}};
    if (c.configVar) env.xdgConfigHome = l.home + "/cfg";
    if (c.picturesVar) env.xdgPicturesDir = l.home + "/Art";
    // user-dirs.dirs is written in whichever config folder is in effect: cfg when the config
    // variable is set, .config otherwise.
    if (c.userDirs)
        l.put((c.configVar ? l.home + "/cfg" : l.home + "/.config") + "/user-dirs.dirs", c.userDirs);
    // The folders are located while bin is read-only, then its permissions are restored so the
    // temporary root can be removed.
    const FileLocations f = locateFiles(l.bin, "quillora", env);
    ::chmod(l.bin.c_str(), 0755);
    EXPECT_EQ(f.mode, FilesMode::Installed);
    EXPECT_EQ(f.saveReason, SaveReason::Installed);
    EXPECT_EQ(f.dataFolder, l.root.file("prefix/share/quillora"));
    EXPECT_EQ(f.settingsFile, l.home + c.config + "/QuIlLora/quillora.ini");
    EXPECT_EQ(f.pathFile, l.home + c.config + "/QuIlLora/quillora.curve");
    // The save folder ends in a slash; the save name stays the program's name.
    EXPECT_EQ(f.saveFolder, l.home + c.pictures + "/QuIlLora/");
    EXPECT_EQ(f.saveName, "quillora");
}

// Each row's name becomes its test's name. In variableBeatsUserDirs, the pictures variable (Art)
// wins over the Bilder line of user-dirs.dirs.
INSTANTIATE_TEST_SUITE_P(
    Cases, Installed,
    ::testing::Values(InstalledCase{"noXdgVariables", false, false, nullptr, "/.config", "/Pictures"},
                      InstalledCase{"bothVariables", true, true, nullptr, "/cfg", "/Art"},
                      InstalledCase{"userDirsFile", false, false,
                                    "# written by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                                    "/.config", "/Bilder"},
                      InstalledCase{"userDirsUnderConfigVariable", true, false,
                                    "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "/cfg", "/Fotos"},
                      InstalledCase{"variableBeatsUserDirs", false, true,
                                    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/.config", "/Art"},
                      InstalledCase{"userDirsWithoutPictures", false, false,
                                    "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/.config", "/Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocateFiles, RelativeOrEmptyXdgVariablesAreIgnored) {
    Layout l(true);
    // A relative config value ("cfg") and an empty pictures value both count as unset, so the
    // defaults ~/.config and ~/Pictures apply.
    const FileLocations f = locateFiles(l.bin, "quillora", Environment{"cfg", l.home, ""});
    EXPECT_EQ(f.settingsFile, l.home + "/.config/QuIlLora/quillora.ini");
    EXPECT_EQ(f.saveFolder, l.home + "/Pictures/QuIlLora/");
}

TEST(LocateFiles, AChosenFolderWinsInBothModes) {
    for (const bool installed : {false, true}) {
        Layout l(installed);
        // The chosen folder moves only the saves; the settings file stays where the mode puts it.
        const FileLocations f = locateFiles(l.bin, "quillora", Environment{{}, l.home, {}}, "/art/mine");
        EXPECT_EQ(f.saveReason, SaveReason::Chosen);
        EXPECT_EQ(f.saveBase(), "/art/mine/quillora");
        EXPECT_EQ(f.settingsFile,
                  installed ? l.home + "/.config/QuIlLora/quillora.ini" : l.bin + "/quillora.ini");
    }
}

// $HOME expands to the home given, and leading blanks and a CR before the newline are accepted. A
// commented line, an unquoted or relative value, or a longer key gives nothing.
TEST(PicturesDirFromUserDirs, ReadsOnlyTheFilesOwnForm) {
    const struct {
        const char* content;
        std::optional<std::string> expected;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/h/Pictures"},
        {"  XDG_PICTURES_DIR=\"/srv/pics\"\r\n", "/srv/pics"},
        {"#XDG_PICTURES_DIR=\"/srv/pics\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME\"", "/h"},
        {"XDG_PICTURES_DIRX=\"/x\"\n", std::nullopt},
    };
    // "/h" is the home that $HOME expands to in each row.
    for (const auto& c : cases) EXPECT_EQ(picturesDirFromUserDirs(c.content, "/h"), c.expected) << c.content;
}

// In the portable layout the history folder stays beside the program, even though saves go to the
// chosen folder.
TEST(FileLocations, DescribeSaysWhy) {
    FileLocations f = portableFiles("/p", "quillora", "/chosen");
    EXPECT_EQ(f.describe(),
              "settings file  /p/quillora.ini\npath file      /p/quillora.curve\nsave folder    /chosen/\n"
              "history folder /p/history/\n"
              "why            portable (everything beside the program); saves go to the chosen folder\n");
}

}  // namespace
}  // namespace quill
