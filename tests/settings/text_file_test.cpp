/*
 * Tests replaceFile, readTextFile and readFileForRewrite against real files. The ReplaceFile
 * fixture gives each test a path in a fresh folder, with helpers to write raw bytes, read
 * contents, count folder entries and read permission bits. They check that a new file gets umask
 * permissions, that an old file keeps its mode and a symlink stays a link, and that no extra file
 * is left in the folder. A refused write must throw a WriteError naming the path and the system's
 * reason, with the old contents left in place. Reading for rewrite treats a missing file as empty
 * but refuses directories and named pipes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/Errors.h"
#include "settings/TextFile.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class ReplaceFile : public ::testing::Test {
protected:
    void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string contents() const { return readTextFile(path).value_or("<missing>"); }
    // A count above one would mean a leftover file, such as a temporary, beside the target.
    int entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir.path()), {})); }
    mode_t mode() const {
        struct stat st {};
        ::stat(path.c_str(), &st);
        // Only permission bits are kept, so the file type does not disturb the comparisons.
        return st.st_mode & 07777;
    }
    // The message names the file and the system's reason.
    void expectRefused(const std::string& oldContents, int err) {
        try {
            replaceFile(path, "new");
            ADD_FAILURE() << "the write went through";
        } catch (const WriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path + " (" + errorText(err) + ")");
        }
        EXPECT_EQ(contents(), oldContents);
    }

    test::TempDir dir;
    std::string path = dir.file("quillora.ini");
};

TEST_F(ReplaceFile, CreatesANewFileWithTheUsualPermissions) {
    // A umask of 022 turns a 0666 create into 0644. The old mask is put back so other tests are
    // unaffected.
    const mode_t mask = ::umask(022);
    replaceFile(path, "[start]\r\n");
    ::umask(mask);
    EXPECT_EQ(contents(), "[start]\r\n");
    EXPECT_EQ(mode(), 0644u);
    EXPECT_EQ(entries(), 1);
}

TEST_F(ReplaceFile, KeepsTheOldFilesPermissionBitsAndLeavesNoTemporary) {
    put("old");
    ::chmod(path.c_str(), 0640);
    replaceFile(path, "new");
    EXPECT_EQ(contents(), "new");
    EXPECT_EQ(mode(), 0640u);
    EXPECT_EQ(entries(), 1);
}

TEST_F(ReplaceFile, ReadOnlyFileIsRefusedAndKept) {
    put("old");
    ::chmod(path.c_str(), 0444);
    expectRefused("old", EACCES);
    EXPECT_EQ(entries(), 1);
}

// The file itself is writable, yet a read-only folder still refuses the write, so replacing needs
// write access to the folder.
TEST_F(ReplaceFile, ReadOnlyFolderIsRefused) {
    put("old");
    ::chmod(dir.path().c_str(), 0555);
    expectRefused("old", EACCES);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(entries(), 1);
}

TEST_F(ReplaceFile, MissingFolderIsRefused) {
    path = dir.file("gone/quillora.ini");
    expectRefused("<missing>", ENOENT);
}

// Writing through the link changes the target's contents and leaves the link in place.
TEST_F(ReplaceFile, ASymbolicLinkStaysALink) {
    const std::string real = dir.file("real.ini");
    std::ofstream(real) << "old";
    fs::create_symlink(real, path);
    replaceFile(path, "new");
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(readTextFile(real), "new");
}

TEST_F(ReplaceFile, RewriteReadsWhatIsThereAndRefusesWhatCannotBeRead) {
    // A missing file reads as empty for a rewrite, but a directory at the path throws.
    EXPECT_EQ(readFileForRewrite(path), "");
    put("kept");
    EXPECT_EQ(readFileForRewrite(path), "kept");
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_THROW(readFileForRewrite(path), WriteError);
    EXPECT_EQ(readTextFile(path), std::nullopt);
}

// A named pipe with nobody writing to it is no settings file; reading it must not wait.
TEST_F(ReplaceFile, ANamedPipeIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(readTextFile(path), std::nullopt);
    EXPECT_THROW(readFileForRewrite(path), WriteError);
    // Said as what it is: "Not a regular file".
    expectRefused("<missing>", kNotRegularFile);
}

}  // namespace
}  // namespace quill
