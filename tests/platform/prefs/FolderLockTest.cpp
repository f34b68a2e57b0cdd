/*
 * Tests a lock on a folder that one holder at a time can have, across objects in one process and
 * across processes. Each test calls Acquire on real files in a temporary folder and checks the
 * status, and often also that the error names the path concerned. Checks that need a second
 * process run in a child, which reports back as a string, empty for success. The later tests cover
 * what may stand in the lock file's place and what happens when the folder cannot be written.
 */
#include "platform/prefs/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/prefs/PrefsTestSupport.h"

// POSIX leaves this declaration to the program; posix_spawn below takes it to hand on the
// environment.
extern char** environ;

namespace {

using engine::FolderLock;
using prefs_test::fs::path;
using Status = FolderLock::Status;

constexpr const char* kName = "game.lock";

class FolderLockTest : public ::testing::Test {
protected:
    // Nothing here creates "data", so Acquire has to make a missing folder itself.
    path Folder() const { return folder_.path() / "data"; }
    prefs_test::TempFolder folder_;
};

TEST_F(FolderLockTest, OneHolderAtATimeInThisProcessAndInAnother) {
    FolderLock first;
    ASSERT_EQ(first.Acquire(Folder(), kName), Status::Held) << first.error();
    EXPECT_TRUE(first.held());
    EXPECT_EQ(first.file(), Folder() / kName);

    // A second object in the same process must be refused too. Locks that belong to a process, as
    // POSIX fcntl record locks do, would not conflict here.
    FolderLock second;
    EXPECT_EQ(second.Acquire(Folder(), kName), Status::InUse);
    EXPECT_FALSE(second.held());
    EXPECT_NE(second.error().find((Folder() / kName).string()), std::string::npos) << second.error();
    EXPECT_NE(second.error().find("process id " + std::to_string(getpid())), std::string::npos)
        << second.error();

    std::string failure = prefs_test::RunInChild([&]() -> std::string {
        FolderLock other;
        CHILD_EXPECT(other.Acquire(Folder(), kName) == Status::InUse);
        return "";
    });
    EXPECT_EQ(failure, "");

    // An object that was refused can try again once the holder lets go, and the lock it then gets
    // must keep other processes out just as the first one did.
    first.Release();
    EXPECT_EQ(second.Acquire(Folder(), kName), Status::Held) << second.error();
    failure = prefs_test::RunInChild([&]() -> std::string {
        FolderLock other;
        CHILD_EXPECT(other.Acquire(Folder(), kName) == Status::InUse);
        return "";
    });
    EXPECT_EQ(failure, "");
    second.Release();
    failure = prefs_test::RunInChild([&]() -> std::string {
        FolderLock other;
        CHILD_EXPECT(other.Acquire(Folder(), kName) == Status::Held);
        return "";
    });
    EXPECT_EQ(failure, "");
}

// The game starts other programs (the link opener); one that outlives it must not keep the folder.
TEST_F(FolderLockTest, AProgramStartedByTheHolderDoesNotInheritTheLock) {
    FolderLock lock;
    ASSERT_EQ(lock.Acquire(Folder(), kName), Status::Held) << lock.error();
    pid_t child = 0;
    // Writable arrays, because argv takes char* and string literals are const.
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "60";
    char* argv[] = {sleepPath, seconds, nullptr};
    // No file actions or attributes are passed, so the child inherits every descriptor that is not
    // marked close-on-exec.
    ASSERT_EQ(posix_spawn(&child, sleepPath, nullptr, nullptr, argv, environ), 0);
    // The child is still asleep at this point, so a lock descriptor it had inherited could keep
    // the folder in use.
    lock.Release();
    FolderLock again;
    EXPECT_EQ(again.Acquire(Folder(), kName), Status::Held) << again.error();
    // Ends the sleeper long before its 60 seconds are up; waitpid then collects it so that no
    // zombie is left.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST_F(FolderLockTest, OnlyARegularFileCanHoldTheLock) {
    struct Case {
        const char* name;
        std::function<void(const path& file)> make;
    };
    const Case cases[] = {
        {"a folder", [](const path& file) { prefs_test::fs::create_directories(file); }},
        // Opening a FIFO for reading waits for a writer unless told not to.
        {"a FIFO", [](const path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }},
        {"a link to a file elsewhere",
         [this](const path& file) {
             // The target has known content, read back at the end of the test, to show that
             // Acquire neither emptied nor wrote to a file through the link.
             prefs_test::WriteBytes(folder_.path() / "elsewhere", "keep me");
             prefs_test::fs::create_symlink(folder_.path() / "elsewhere", file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as a folder name, which gives each case a lock path of its own.
        const path folder = folder_.path() / c.name;
        prefs_test::fs::create_directories(folder);
        c.make(folder / kName);
        FolderLock lock;
        EXPECT_EQ(lock.Acquire(folder, kName), Status::Failed);
        EXPECT_FALSE(lock.held());
        EXPECT_NE(lock.error().find((folder / kName).string()), std::string::npos) << lock.error();
    }
    EXPECT_EQ(prefs_test::ReadBytes(folder_.path() / "elsewhere"), "keep me");
}

// As root the child drops to "nobody", so the folder's permissions bind.
TEST_F(FolderLockTest, AReadOnlyFolderLocksWithAnOldLockFileAndSaysSoWithout) {
    namespace fs = prefs_test::fs;
    const path withFile = folder_.path() / "with";
    const path without = folder_.path() / "without";
    {
        // The inner block ends the lock's life before the permissions change, yet leaves its file
        // behind for the child to find.
        FolderLock lock;
        ASSERT_EQ(lock.Acquire(withFile, kName), Status::Held);
    }
    fs::create_directories(without);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // Others keep read and execute here, since a child running as another user must pass through
    // this folder to reach the two below.
    fs::permissions(folder_.path(), readOnly | fs::perms::owner_write);
    for (const path& folder : {withFile, without}) fs::permissions(folder, readOnly);
    // The old lock file is read-only as well, so the lock must be had without opening it for
    // writing.
    fs::permissions(withFile / kName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const bool asRoot = geteuid() == 0;
    std::string failure = prefs_test::RunInChild([&]() -> std::string {
        // Permission bits do not bind root. The group goes first, because after setuid the process
        // may no longer change it; doing this in the child leaves the test process its rights.
        if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) return "cannot drop privileges";
        FolderLock lock, other;
        CHILD_EXPECT(lock.Acquire(without, kName) == Status::ReadOnly);
        CHILD_EXPECT(lock.error().find(without.string()) != std::string::npos);
        // The same object is used again after ReadOnly, so a failed attempt must not spoil the
        // next one.
        CHILD_EXPECT(lock.Acquire(withFile, kName) == Status::Held);
        // A lock taken on a read-only file must still shut out a second holder.
        CHILD_EXPECT(other.Acquire(withFile, kName) == Status::InUse);
        return "";
    });
    // Write permission comes back before the checks, whatever the child reported, because entries
    // cannot be deleted from a read-only folder.
    for (const path& folder : {withFile, without}) fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists(without / kName));
}

}  // namespace
