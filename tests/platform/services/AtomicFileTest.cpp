#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "TempDir.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/FileRead.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

std::string Read(const fs::path& file) {
    return ReadRegularFile(file).text;
}

// Runs `body` in a child process; its exit code, or -1 when it did not exit by itself. The alarm
// only turns a hang into a failure.
template <class Body>
int InChild(Body&& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElseBehind) {
    testutil::TempDir dir;
    const fs::path file = dir.path() / "save.xml";
    ASSERT_FALSE(WriteFileAtomically(file, "first"));
    EXPECT_EQ(Read(file), "first");
    ASSERT_FALSE(WriteFileAtomically(file, std::string()));
    EXPECT_EQ(Read(file), "");
    ASSERT_FALSE(WriteFileAtomically(file, "second"));
    EXPECT_EQ(Read(file), "second");
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"save.xml"});
}

TEST(WriteFileAtomically, ReportsWhatCannotBeWrittenAndKeepsTheOldFile) {
    testutil::TempDir dir;
    fs::create_directories(dir.path() / "folder");
    const fs::path notAFolder = dir.Write("plain", "x");
    struct Case {
        const char* name;
        fs::path target;
    };
    const Case cases[] = {
        {"missing folder", dir.path() / "missing" / "save.xml"},
        {"a file where the folder should be", notAFolder / "save.xml"},
        {"a folder at the target name", dir.path() / "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> error = WriteFileAtomically(c.target, "data");
        ASSERT_TRUE(error);
        EXPECT_FALSE(error->empty());
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    EXPECT_EQ(Read(notAFolder), "x");
    // A failed rename takes its temporary file away with it.
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"folder", "plain"}));
}

TEST(WriteFileAtomically, ReportsAReadOnlyFolder) {
    testutil::TempDir dir;
    const fs::path folder = dir.path() / "readonly";
    const fs::path file = dir.Write("readonly/save.xml", "old");
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // Permissions do not bind a privileged user, so the write runs as an unprivileged one.
    const int code = InChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        return WriteFileAtomically(file, "new") ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "the write into a read-only folder was not reported";
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"save.xml"});
}

// A FIFO or a link at the target name is replaced, never opened: a FIFO would block the write
// and a link would carry it somewhere else.
TEST(WriteFileAtomically, ReplacesAFifoOrALinkInsteadOfFollowingIt) {
    testutil::TempDir dir;
    const fs::path fifo = dir.path() / "fifo.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path elsewhere = dir.Write("elsewhere.xml", "keep");
    const fs::path link = dir.path() / "link.xml";
    fs::create_symlink(elsewhere, link);

    EXPECT_EQ(InChild([&] { return WriteFileAtomically(fifo, "new") ? 1 : 0; }), 0);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(fifo)));
    EXPECT_EQ(Read(fifo), "new");

    ASSERT_FALSE(WriteFileAtomically(link, "new"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(Read(link), "new");
    EXPECT_EQ(Read(elsewhere), "keep");
}

// A writer killed at any moment leaves the old file or the new one, whole; the temporary file it
// may leave is cleared away by the next start.
TEST(WriteFileAtomically, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    testutil::TempDir dir;
    const fs::path file = dir.path() / "save.xml";
    const std::string oldText(1 << 20, 'o');
    const std::string newText(64 << 20, 'n');
    ASSERT_FALSE(WriteFileAtomically(file, oldText));

    pid_t pid = ::fork();
    if (pid == 0) {
        WriteFileAtomically(file, newText);
        ::_exit(0);
    }
    // Kill the writer as soon as its temporary file is there, in the middle of the write.
    for (int status = 0; ::waitpid(pid, &status, WNOHANG) == 0;) {
        if (NamesIn(dir.path()).size() > 1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
    }
    const std::string after = Read(file);
    EXPECT_TRUE(after == oldText || after == newText) << "a torn file of " << after.size() << " bytes";

    dir.Write("save.xml.tmp.Ab12Cd", "left by another killed writer");
    const fs::path unrelated = dir.Write("save.xml.tmp.notours", "x");
    RemoveAtomicWriteLeftovers(file);
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"save.xml", "save.xml.tmp.notours"}));
    EXPECT_TRUE(fs::exists(unrelated));
}
