// Files that appear together or not at all: every member is complete before the first one is
// put in place, a stop during the renames completes the set, and backing out takes only what
// the set itself put in place.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "base/FileIo.h"
#include "support/FakeHost.h"
#include "support/TextFiles.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::contents;
using test::put;

class FileSetTest : public ::testing::Test {
protected:
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& e : fs::directory_iterator(dir.path())) found.insert(e.path().filename().string());
        return found;
    }
    // The three members of a save, each written with its name as its text.
    void writeMembers(FileSet& set) {
        for (const char* name : kMembers) {
            AtomicFile& file = set.add(dir.file(name), NameOrigin::Program);
            ASSERT_EQ(file.open(), 0) << name;
            ASSERT_EQ(file.write(name), 0) << name;
        }
    }

    static constexpr const char* kMembers[] = {"a.svg", "a.curve", "a.ini"};
    test::TempDir dir;
};

TEST_F(FileSetTest, NothingIsInPlaceBeforeTheCommitAndEverythingAfter) {
    FileSet set;
    writeMembers(set);
    for (const char* name : kMembers) EXPECT_FALSE(fs::exists(dir.file(name))) << name;
    ASSERT_EQ(set.commit(), 0);
    for (const char* name : kMembers) EXPECT_EQ(contents(dir.file(name)), name);
    EXPECT_EQ(names(), (std::set<std::string>{"a.svg", "a.curve", "a.ini"}));
}

TEST_F(FileSetTest, ASetNotCommittedLeavesNothingAndKeepsWhatWasThere) {
    put(dir.file("a.svg"), "another save's");
    {
        FileSet set;
        writeMembers(set);
    }
    EXPECT_EQ(names(), std::set<std::string>{"a.svg"});
    EXPECT_EQ(contents(dir.file("a.svg")), "another save's");
}

// A stop once the renames have begun (the signal handler's removeTemporaryFilesNow) puts the
// rest in place: the set is whole, and no temporary file is left.
TEST_F(FileSetTest, AStopDuringTheRenamesCompletesTheSet) {
    FileSet set;
    writeMembers(set);
    ASSERT_EQ(set.commit([](std::size_t placed) {
        if (placed == 1) removeTemporaryFilesNow();
    }),
              0);
    for (const char* name : kMembers) EXPECT_EQ(contents(dir.file(name)), name);
    EXPECT_EQ(names(), (std::set<std::string>{"a.svg", "a.curve", "a.ini"}));
}

// Before the renames a stop removes every member's temporary file.
TEST_F(FileSetTest, AStopBeforeTheRenamesLeavesNothing) {
    FileSet set;
    writeMembers(set);
    removeTemporaryFilesNow();
    EXPECT_EQ(names(), std::set<std::string>{});
}

// A member that cannot be put in place takes back what the set put in place: the file a
// member replaced (another save of the same millisecond) comes back, and a file that the
// set did not make stays.
TEST_F(FileSetTest, AFailedRenameBacksOutOnlyWhatTheSetMade) {
    put(dir.file("a.svg"), "another save's");
    FileSet set;
    writeMembers(set);
    const int err = set.commit([&](std::size_t placed) {
        if (placed == 1) fs::create_directory(dir.file("a.curve"));
    });
    EXPECT_EQ(err, EISDIR);
    EXPECT_EQ(set.failedTarget(), dir.file("a.curve"));
    EXPECT_EQ(contents(dir.file("a.svg")), "another save's");
    EXPECT_TRUE(fs::is_directory(dir.file("a.curve")));
    EXPECT_EQ(names(), (std::set<std::string>{"a.svg", "a.curve"}));
}

// A member placed and then replaced by someone else is theirs now: backing out leaves it.
TEST_F(FileSetTest, BackingOutLeavesAFileThatIsNoLongerTheSets) {
    FileSet set;
    writeMembers(set);
    const int err = set.commit([&](std::size_t placed) {
        if (placed != 1) return;
        fs::remove(dir.file("a.svg"));
        put(dir.file("a.svg"), "someone else's");
        fs::create_directory(dir.file("a.curve"));
    });
    EXPECT_EQ(err, EISDIR);
    EXPECT_EQ(contents(dir.file("a.svg")), "someone else's");
    EXPECT_EQ(names(), (std::set<std::string>{"a.svg", "a.curve"}));
}

}  // namespace
}  // namespace quill
