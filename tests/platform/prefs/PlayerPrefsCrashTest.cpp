#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "platform/services/Log.h"

using engine::PlayerPrefs;
using prefs_test::PrefsTest;

namespace {

constexpr int kSlots = 400;
constexpr int kTexts = 100;

std::string Text(int frame, int i) {
    return "frame " + std::to_string(frame) + " " + std::string(150, static_cast<char>('a' + i % 26));
}

// One frame of about 500 writes: every slot gets the frame number, and one key is new.
void WriteFrame(int frame) {
    for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetInt("slot." + std::to_string(i), frame);
    for (int i = 0; i < kTexts; ++i) PlayerPrefs::SetString("text." + std::to_string(i), Text(frame, i));
    PlayerPrefs::SetFloat("progress", static_cast<float>(frame) * 0.5f);
    PlayerPrefs::SetInt("added." + std::to_string(frame), frame);
    PlayerPrefs::SetInt("frame", frame);
}

// The store must hold frames 1..landed in full and nothing of any later frame.
void ExpectExactlyFramesUpTo(int landed) {
    int wrongSlots = 0;
    for (int i = 0; i < kSlots; ++i)
        wrongSlots += PlayerPrefs::GetInt("slot." + std::to_string(i), -1) != landed;
    EXPECT_EQ(wrongSlots, 0) << "slots from another frame than " << landed;
    int wrongTexts = 0;
    for (int i = 0; i < kTexts; ++i)
        wrongTexts += PlayerPrefs::GetString("text." + std::to_string(i)) != Text(landed, i);
    EXPECT_EQ(wrongTexts, 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("progress", -1.0f), static_cast<float>(landed) * 0.5f);
    for (int frame = 1; frame <= landed; ++frame)
        ASSERT_EQ(PlayerPrefs::GetInt("added." + std::to_string(frame), -1), frame)
            << "frame " << frame << " lost";
    EXPECT_FALSE(PlayerPrefs::HasKey("added." + std::to_string(landed + 1)));
}

// A VFS over the default one that ends the process where the first byte would go into a
// database file: a game killed while its first start makes the store.
sqlite3_vfs* realVfs = nullptr;
sqlite3_io_methods dyingMethods;

int DieOnWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
    _exit(9);
}

int OpenDyingOnWrite(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && file->pMethods) {
        dyingMethods = *file->pMethods;
        dyingMethods.xWrite = DieOnWrite;
        file->pMethods = &dyingMethods;
    }
    return rc;
}

void DieAtTheFirstDatabaseWrite() {
    static sqlite3_vfs vfs;
    realVfs = sqlite3_vfs_find(nullptr);
    vfs = *realVfs;
    vfs.zName = "dying-on-write";
    vfs.xOpen = OpenDyingOnWrite;
    sqlite3_vfs_register(&vfs, 1);
}

std::vector<std::string> Names(const prefs_test::fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : prefs_test::fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A first start killed while the store is being made leaves nothing the next start could take for
// a damaged store: it opens without an error, moves nothing aside and clears what was left.
TEST_F(PrefsTest, AStartKilledWhileMakingTheStoreLeavesNoDamagedStore) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(60);
        DieAtTheFirstDatabaseWrite();
        PlayerPrefs::Open(File());
        _exit(PlayerPrefs::IsOpen() ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the child was not stopped: " << status;

    engine::LogCapture log;
    PlayerPrefs::Open(File());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(log.CountErrors(), 0);
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::CommitFrame();
    PlayerPrefs::ResetForTests();
    for (const std::string& name : Names(folder_.path()))
        EXPECT_TRUE(name.rfind("prefs.db", 0) != 0 || name == "prefs.db" || name == "prefs.db-wal" ||
                    name == "prefs.db-shm")
            << "left in the folder: " << name;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
}

// The child commits frames in a loop and reports each one after CommitFrame returns; the parent
// kills it at a random moment, which mostly lands inside a commit. In every other round the sync
// thread checkpoints without pause, so the kill often lands inside a checkpoint as well.
TEST_F(PrefsTest, AKilledProcessLosesNoCommittedFrameAndLeavesNoHalfFrame) {
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto file = folder_.path() / ("round" + std::to_string(round)) / "prefs.db";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            alarm(60);  // never outlive a parent that failed to kill us
            if (round % 2 == 1) PlayerPrefs::SetSyncIntervalForTests(std::chrono::milliseconds(1));
            PlayerPrefs::Open(file);
            if (!PlayerPrefs::IsOpen()) _exit(3);
            for (std::int32_t frame = 1;; ++frame) {
                WriteFrame(frame);
                PlayerPrefs::CommitFrame();
                if (PlayerPrefs::PendingWrites() != 0) _exit(4);
                if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(5);
            }
        }
        close(fds[1]);
        std::int32_t reported = 0, value = 0;
        while (reported < 3 && read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself: " << status;

        engine::LogCapture log;
        PlayerPrefs::Open(file);
        ASSERT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_EQ(log.CountErrors(), 0);
        // Reported frames are on disk; the frame being committed may or may not have landed.
        const int landed = PlayerPrefs::GetInt("frame", -1);
        EXPECT_TRUE(landed == reported || landed == reported + 1)
            << "landed " << landed << ", reported " << reported;
        ExpectExactlyFramesUpTo(landed);
        PlayerPrefs::ResetForTests();
    }
}
