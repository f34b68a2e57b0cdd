// The real zunkdrive executable on a data folder shared with another program: a second copy of
// the game, or another program holding the preference store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The integer the store file holds under `key`, read as another program would; -1 when absent.
long long StoredInt(const fs::path& file, const std::string& key) {
    if (!fs::exists(file)) return -1;
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_blob(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

class ExecutableDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef ZUNKDRIVE_EXE
        GTEST_SKIP() << "built without the zunkdrive executable";
#else
        exe_ = ZUNKDRIVE_EXE;
#endif
        std::string pattern = (fs::temp_directory_path() / "zunk-exe-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        data_ = root_ / "data";
    }
    void TearDown() override {
        for (pid_t pid : running_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }

    fs::path Script(const std::string& name, const std::string& text) {
        const fs::path file = root_ / name;
        std::ofstream(file) << text;
        return file;
    }
    // Starts the game headless on `dataDir` with the scenario `script` (the demo when empty); its
    // output goes to <tag>.out and <tag>.err.
    pid_t Start(const std::string& tag, const fs::path& dataDir, const fs::path& script = {}) {
        std::vector<std::string> args = {exe_, "--headless", "--seed", "1", "--data-dir", dataDir.string()};
        if (!script.empty()) args.insert(args.end(), {"--script", script.string()});
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (root_ / (tag + ".out")).string(), err = (root_ / (tag + ".err")).string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, exe_.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << "cannot start " << exe_;
        if (rc == 0) running_.push_back(pid);
        return rc == 0 ? pid : -1;
    }
    // The exit status, or -1 when it did not exit by itself.
    int Wait(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        std::erase(running_, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Run(const std::string& tag, const fs::path& dataDir, const fs::path& script = {}) {
        const pid_t pid = Start(tag, dataDir, script);
        return pid < 0 ? -1 : Wait(pid);
    }
    std::string Out(const std::string& tag) const {
        return ReadText(root_ / (tag + ".out"));
    }
    std::string Err(const std::string& tag) const {
        return ReadText(root_ / (tag + ".err"));
    }

    std::string exe_;
    fs::path root_, data_;
    std::vector<pid_t> running_;
};

// Two copies on one folder would each commit over the other's values. The first is stopped while
// it holds the folder, so the second one's start always meets a running game.
TEST_F(ExecutableDataFolderTest, ASecondCopyOnTheSameFolderIsRefusedAndTheFirstKeepsItsSaves) {
    const fs::path longRun = Script("long.scn", "pref int TotalCoins 500\nframes 2\nwait 3000000\n");
    const pid_t first = Start("first", data_, longRun);
    ASSERT_GT(first, 0);
    // It holds the folder, and has saved the coins.
    const std::string holder = std::to_string(first) + "\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadText(data_ / "zunkdrive.lock") != holder ||
           StoredInt(data_ / "prefs.sqlite", "TotalCoins") != 500) {
        ASSERT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first copy ended: " << Err("first");
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first copy never locked the folder";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(kill(first, SIGSTOP), 0);

    EXPECT_EQ(Run("second", data_), 1);
    EXPECT_NE(Err("second").find("zunkdrive: the data folder " + data_.string() +
                                 " is in use by another running "
                                 "copy of the game"),
              std::string::npos)
        << Err("second");
    EXPECT_EQ(Out("second").find("scene"), std::string::npos) << "the demo ran: " << Out("second");

    // A killed holder frees the folder at once, and what it committed is there.
    kill(first, SIGKILL);
    EXPECT_EQ(Wait(first), -1);
    const fs::path check = Script("check.scn", "frames 1\nexpect pref TotalCoins 500\n");
    EXPECT_EQ(Run("third", data_, check), 0) << Err("third") << Out("third");
}

TEST_F(ExecutableDataFolderTest, ASaveLostAtQuitFailsTheRun) {
    const fs::path brief = Script("brief.scn", "frames 2\n");
    ASSERT_EQ(Run("setup", data_, brief), 0) << Err("setup");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data_ / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const fs::path purchase =
        Script("purchase.scn", "pref int TotalCoins 5\nframes 2\nexpect pref TotalCoins 5\n");
    // The quit waits this long for the file before it gives the save up.
    setenv("ZUNK_PREFS_BUSY_WAIT_MS", "200", 1);
    EXPECT_EQ(Run("lost", data_, purchase), 1);
    unsetenv("ZUNK_PREFS_BUSY_WAIT_MS");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NE(Err("lost").find("zunkdrive: preference changes of this run could not be saved to " +
                               (data_ / "prefs.sqlite").string()),
              std::string::npos)
        << Err("lost");

    // With the file free, the same run saves and passes.
    EXPECT_EQ(Run("saved", data_, purchase), 0) << Err("saved");
}

TEST_F(ExecutableDataFolderTest, AFolderThatCannotHoldTheStoreStopsTheGameBeforeItRuns) {
    std::ofstream(root_ / "file") << "not a folder";
    EXPECT_EQ(Run("demo", root_ / "file"), 1);
    EXPECT_NE(Err("demo").find("zunkdrive: cannot lock the data folder " + (root_ / "file").string()),
              std::string::npos)
        << Err("demo");
    EXPECT_EQ(Out("demo").find("scene"), std::string::npos) << "the demo ran: " << Out("demo");
    EXPECT_EQ(ReadText(root_ / "file"), "not a folder");
}

}  // namespace
