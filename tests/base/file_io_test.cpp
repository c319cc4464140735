// The one way the program writes a file: a unique temporary file beside the target, renamed
// over it when complete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "support/FakeHost.h"
#include "support/FileSizeLimit.h"
#include "support/TextFiles.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::contents;
using test::put;

class AtomicWrite : public ::testing::Test {
protected:
    int entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir.path()), {})); }
    static mode_t mode(const std::string& file) {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st.st_mode & 07777;
    }

    test::TempDir dir;
    std::string target = dir.file("out.png");
};

TEST_F(AtomicWrite, TheTargetChangesOnlyAtTheCommit) {
    put(target, "old");
    ::chmod(target.c_str(), 0640);
    AtomicFile file(target);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.write("new contents"), 0);
    // The temporary file is hidden, in the target's folder, and the target still old.
    EXPECT_EQ(fs::path(file.temporary()).parent_path(), dir.path());
    EXPECT_EQ(fs::path(file.temporary()).filename().string().rfind(".out.png.", 0), 0u);
    EXPECT_EQ(contents(target), "old");
    ASSERT_EQ(file.commit(), 0);
    EXPECT_EQ(contents(target), "new contents");
    EXPECT_EQ(mode(target), 0640u);
    EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicWrite, AnUncommittedFileLeavesNothing) {
    put(target, "old");
    std::string temp;
    {
        AtomicFile file(target);
        ASSERT_EQ(file.open(), 0);
        temp = file.temporary();
        EXPECT_TRUE(fs::exists(temp));
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), 1);
}

// Two writers of one name never share a temporary file.
TEST_F(AtomicWrite, TemporaryNamesAreUnique) {
    AtomicFile a(target), b(target);
    ASSERT_EQ(a.open(), 0);
    ASSERT_EQ(b.open(), 0);
    EXPECT_NE(a.temporary(), b.temporary());
}

TEST_F(AtomicWrite, AFailedWriteKeepsTheOldFile) {
    put(target, "old");
    std::string big(256 * 1024, 'x');
    {
        test::FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(writeFileAtomically(target, big), EFBIG);
    }
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicWrite, RefusalsKeepTheSystemsReason) {
    const std::string folder = dir.file("folder");
    fs::create_directory(folder);
    EXPECT_EQ(writeFileAtomically(folder, "x"), EISDIR);
    EXPECT_EQ(writeFileAtomically(dir.file("missing/out.png"), "x"), ENOENT);
    put(target, "old");
    ::chmod(target.c_str(), 0444);
    EXPECT_EQ(writeFileAtomically(target, "x"), EACCES);
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), 2);
}

TEST_F(AtomicWrite, ALinkToAFileIsFollowedADanglingLinkIsReplaced) {
    const std::string real = dir.file("real.png");
    put(real, "old");
    fs::create_symlink(real, target);
    ASSERT_EQ(writeFileAtomically(target, "new"), 0);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(contents(real), "new");

    // A link to nowhere is not a way to make a file somewhere else.
    const std::string dangling = dir.file("dangling.png");
    fs::create_symlink(dir.file("elsewhere.png"), dangling);
    ASSERT_EQ(writeFileAtomically(dangling, "new"), 0);
    EXPECT_FALSE(fs::is_symlink(dangling));
    EXPECT_EQ(contents(dangling), "new");
    EXPECT_FALSE(fs::exists(dir.file("elsewhere.png")));
}

// A signal handler can take away the temporary files of writes in progress.
TEST_F(AtomicWrite, TemporaryFilesCanBeRemovedAtOnce) {
    AtomicFile file(target);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.write("part"), 0);
    removeTemporaryFilesNow();
    EXPECT_EQ(entries(), 0);
}

// Once a stop has begun, no temporary file can come into being after the handler has looked:
// a write that starts then fails, and a set keeps no second name of an old file.
TEST_F(AtomicWrite, NoTemporaryFileAppearsOnceAStopHasBegun) {
    put(target, "old");
    // The stop is for good, so it is tried in a child process.
    EXPECT_EXIT(
        {
            stopMakingFilesNow();
            AtomicFile file(target);
            const int opened = file.open();
            FileSet set;
            AtomicFile& member = set.add(target, NameOrigin::Program);
            const int added = member.open();
            std::_Exit(opened == EINTR && added == EINTR && entries() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), 1);
}

// What a killed writer left is removed; a live writer's file and other names are not.
TEST_F(AtomicWrite, StaleTemporariesOfATargetAreRemoved) {
    put(target, "kept");
    const std::string dead = dir.file(".out.png.AbCdEf12.tmp");
    put(dead, "half");
    put(dir.file(".out.png.notmine.tmp"), "x");
    put(dir.file(".other.png.AbCdEf12.tmp"), "x");
    AtomicFile live(target);
    ASSERT_EQ(live.open(), 0);
    removeStaleTemporaries(target);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live.temporary()));
    EXPECT_EQ(entries(), 4);
    EXPECT_EQ(contents(target), "kept");
}

TEST(TemporaryNames, OnlyTheFormAWriterMakesNamesATarget) {
    // The name, or nullptr: seven letters, a sign among them, no dot before them, no leading
    // dot, more after ".tmp", no name.
    const std::pair<const char*, const char*> rows[] = {
        {".out.png.AbCdEf12.tmp", "out.png"}, {"..hidden.AbCdEf12.tmp", ".hidden"},
        {".a.b.c.00000000.tmp", "a.b.c"},     {".out.png.AbCdEf1.tmp", nullptr},
        {".out.png.AbCd-f12.tmp", nullptr},   {".out.pngXAbCdEf12.tmp", nullptr},
        {"out.png.AbCdEf12.tmp", nullptr},    {".out.png.AbCdEf12.tmpx", nullptr},
        {"..AbCdEf12.tmp", nullptr},
    };
    for (const auto& [file, target] : rows) {
        const auto got = temporaryFileTarget(file);
        if (target)
            EXPECT_EQ(got, std::optional<std::string_view>(target)) << file;
        else
            EXPECT_EQ(got, std::nullopt) << file;
    }
}

// A folder sweep takes the unlocked temporary files of the names it is given and nothing else:
// not a live writer's file, not another name's, not a link, a folder or a file of the user.
TEST_F(AtomicWrite, AFolderSweepTakesOnlyStaleTemporariesOfItsNames) {
    const auto ours = [](std::string_view name) { return name.substr(0, 3) == "run"; };
    const std::string stale[] = {".run1.svg.AbCdEf12.tmp", ".run2.ini.00000000.tmp", ".run.zZzZzZzZ.tmp"};
    for (const std::string& name : stale) put(dir.file(name), "half");
    const std::string kept[] = {".other.svg.AbCdEf12.tmp", ".run1.svg.AbCd.tmp", "run1.svg",
                                ".run3.svg.AbCdEf12.tmp.x"};
    for (const std::string& name : kept) put(dir.file(name), "mine");
    put(dir.file("victim"), "precious");
    fs::create_symlink(dir.file("victim"), dir.file(".run4.svg.AbCdEf12.tmp"));
    fs::create_directory(dir.file(".run5.svg.AbCdEf12.tmp"));
    AtomicFile live(dir.file("run6.svg"));
    ASSERT_EQ(live.open(), 0);
    ASSERT_EQ(live.write("being written"), 0);

    removeStaleTemporariesIn(dir.path().string(), ours);
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir.file(name))) << name;
    for (const std::string& name : kept) EXPECT_EQ(contents(dir.file(name)), "mine") << name;
    EXPECT_TRUE(fs::is_symlink(dir.file(".run4.svg.AbCdEf12.tmp")));
    EXPECT_EQ(contents(dir.file("victim")), "precious");
    EXPECT_TRUE(fs::is_directory(dir.file(".run5.svg.AbCdEf12.tmp")));
    EXPECT_TRUE(fs::exists(live.temporary()));
    ASSERT_EQ(live.commit(), 0);
    EXPECT_EQ(contents(dir.file("run6.svg")), "being written");
}

TEST_F(AtomicWrite, ANameTheProgramChoseReplacesALinkStandingThere) {
    const std::string victim = dir.file("victim");
    put(victim, "precious");
    for (const std::string& to : {victim, dir.file("nowhere")}) {
        fs::remove(target);
        fs::create_symlink(to, target);
        ASSERT_EQ(writeFileAtomically(target, "new", NameOrigin::Program), 0) << to;
        EXPECT_FALSE(fs::is_symlink(target)) << to;
        EXPECT_EQ(contents(target), "new");
        EXPECT_EQ(mode(target), newFileMode());
    }
    EXPECT_EQ(contents(victim), "precious");
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
}

// The same checks decide before anything is written as when the file is opened; root too
// honours write bits.
TEST_F(AtomicWrite, CheckingATargetGivesTheReasonOpeningWould) {
    fs::create_directory(dir.file("folder"));
    fs::create_directory(dir.file("locked"));
    ::chmod(dir.file("locked").c_str(), 0555);
    put(dir.file("readonly"), "x");
    ::chmod(dir.file("readonly").c_str(), 0444);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    fs::create_symlink(dir.file("readonly"), dir.file("link"));
    put(dir.file("plain"), "x");
    const struct {
        const char* name;
        NameOrigin origin;
        int err;
    } rows[] = {
        {"new", NameOrigin::User, 0},
        {"plain", NameOrigin::Program, 0},
        {"folder", NameOrigin::User, EISDIR},
        {"fifo", NameOrigin::User, kNotRegularFile},
        {"fifo", NameOrigin::Program, kNotRegularFile},
        {"readonly", NameOrigin::User, EACCES},
        {"link", NameOrigin::User, EACCES},  // followed to the read-only file
        {"link", NameOrigin::Program, 0},    // replaced
        {"locked/new", NameOrigin::User, EACCES},
        {"missing/new", NameOrigin::User, ENOENT},
        {"plain/new", NameOrigin::User, ENOTDIR},
    };
    for (const auto& row : rows) {
        const std::string path = dir.file(row.name);
        EXPECT_EQ(checkWritable(path, row.origin), row.err) << row.name;
        AtomicFile file(path, row.origin);
        EXPECT_EQ(file.open(), row.err) << row.name;
    }
    EXPECT_EQ(ioErrorText("/x/fifo", kNotRegularFile), "Not a regular file: /x/fifo");
}

TEST_F(AtomicWrite, TheNewFileDoesNotTakeOverSetIdBits) {
    put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 06754), 0);
    ASSERT_EQ(writeFileAtomically(target, "new"), 0);
    EXPECT_EQ(mode(target), 0754u);
}

// However many files are being written at once, a stop takes every temporary file.
TEST_F(AtomicWrite, EveryTemporaryFileOfManyIsRemovedAtOnce) {
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back(std::make_unique<AtomicFile>(dir.file("f" + std::to_string(i))));
        ASSERT_EQ(files.back()->open(), 0);
    }
    EXPECT_EQ(entries(), 40);
    removeTemporaryFilesNow();
    EXPECT_EQ(entries(), 0);
}

TEST(NewFileMode, TheUmaskIsReadFromTheProcessStatus) {
    EXPECT_EQ(umaskFromStatus("Name:\tx\nUmask:\t0022\nState:\tR\n"), std::optional<mode_t>(022));
    EXPECT_EQ(umaskFromStatus("Name:\tx\nUmask:\t0077\n"), std::optional<mode_t>(077));
    EXPECT_EQ(umaskFromStatus("Name:\tx\nUmask:\t0\n"), std::optional<mode_t>(0));
    EXPECT_EQ(umaskFromStatus("Name:\tx\nState:\tR\n"), std::nullopt);
    EXPECT_EQ(umaskFromStatus("Name:\tx\nUmask:\t0x22\n"), std::nullopt);
}

// Setting the umask to learn it would change it for every thread in between: the umask
// system call is forbidden here, and the mode still comes out right.
TEST(NewFileMode, IsFoundWithoutSettingTheUmask) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::umask(027);
        sock_filter code[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_umask, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(2);
        ::_exit(newFileMode() == 0640 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// fsync made to fail with EIO in this process: on the one descriptor (failOn, the file), or
// on every other one (the folder's). So a commit's result tells which syncs it made.
enum class FailingSync { File, Folder, All };

bool failSyncs(FailingSync which, int fd) {
    const auto fdIs = static_cast<__u32>(fd);
    const __u32 onFd = which == FailingSync::File ? SECCOMP_RET_ERRNO | EIO : SECCOMP_RET_ALLOW;
    const __u32 onOther = which == FailingSync::File ? SECCOMP_RET_ALLOW : SECCOMP_RET_ERRNO | EIO;
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fsync, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, which == FailingSync::All ? ~__u32{0} : fdIs, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, onFd),
        BPF_STMT(BPF_RET | BPF_K, onOther),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Within a FolderSyncBatch each file is still synced before its rename, and its folder once,
// at the flush; files of the unsynced folder (the work folder) are synced neither way.
TEST(FolderSyncs, EachFileBeforeItsRenameTheFolderOncePerBatch) {
    const struct {
        const char* what;
        FailingSync failing;
        bool batch, unsynced;
        int commit, flush;  // the errno each gives
    } cases[] = {
        {"alone, the folder's sync fails", FailingSync::Folder, false, false, EIO, 0},
        {"alone, the file's sync fails", FailingSync::File, false, false, EIO, 0},
        {"batch, the folder's sync waits for the flush", FailingSync::Folder, true, false, 0, EIO},
        {"batch, the file is still synced", FailingSync::File, true, false, EIO, 0},
        {"work folder, no sync at all", FailingSync::All, false, true, 0, 0},
        {"work folder in a batch", FailingSync::All, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (c.unsynced) setUnsyncedFolder(dir.path().string());
            std::optional<FolderSyncBatch> batch;
            if (c.batch) batch.emplace();
            // A free descriptor below the file's, so that the folder is not opened under the
            // number the file had.
            const int spare = ::open("/dev/null", O_RDONLY);
            AtomicFile file(dir.file("picture.png"), NameOrigin::Program);
            if (file.open() != 0 || file.write("bytes") != 0) ::_exit(10);
            ::close(spare);
            if (!failSyncs(c.failing, file.descriptor())) ::_exit(11);
            if (file.commit() != c.commit) ::_exit(12);
            if (batch && batch->flush() != c.flush) ::_exit(13);
            // What was committed is in place under its name, and nothing else is there.
            if (c.commit == 0 && std::distance(fs::directory_iterator(dir.path()), {}) != 1) ::_exit(14);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace quill
