#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "platform/services/Log.h"

using engine::LogCapture;
using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::RawDb;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

// What a power cut would leave if the WAL had not reached the disk: the database file alone.
std::int64_t StoredInMainFile(const fs::path& file, const std::string& key) {
    const fs::path copy = file.parent_path() / "main-only" / "prefs.db";
    fs::create_directories(copy.parent_path());
    fs::remove(fs::path(copy) += "-wal");
    fs::remove(fs::path(copy) += "-shm");
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    RawDb raw(copy);
    return raw.Int("SELECT value FROM prefs WHERE key = CAST('" + key + "' AS BLOB)");
}

bool EventuallyInMainFile(const fs::path& file, const std::string& key, std::int64_t value) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (StoredInMainFile(file, key) == value) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

}  // namespace

// A frame's commit stays in the WAL (the frame does not wait for the disk); the sync thread then
// checkpoints it into the database file: asked for, on its own within the interval, or at close.
TEST_F(PrefsTest, ACommittedFrameReachesTheDatabaseFileWithoutTheFrameWaitingForIt) {
    enum class Sync { Requested, Periodic, OnClose };
    struct Case {
        const char* name;
        Sync sync;
    };
    const Case cases[] = {
        {"requested", Sync::Requested}, {"periodic", Sync::Periodic}, {"on close", Sync::OnClose}};
    int coins = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetSyncIntervalForTests(c.sync == Sync::Periodic ? 20ms : 1h);
        PlayerPrefs::Open(File());
        ASSERT_TRUE(PlayerPrefs::IsOpen());
        ASSERT_TRUE(PlayerPrefs::WaitUntilSynced(20s)) << "nothing committed yet";
        PlayerPrefs::SetInt("coins", ++coins);
        PlayerPrefs::CommitFrame();
        ASSERT_EQ(PlayerPrefs::PendingWrites(), 0u);
        if (c.sync != Sync::Periodic) {
            EXPECT_NE(StoredInMainFile(File(), "coins"), coins) << "the frame's commit synced the file";
        }
        switch (c.sync) {
            case Sync::Requested:
                EXPECT_TRUE(PlayerPrefs::WaitUntilSynced(20s));
                EXPECT_EQ(StoredInMainFile(File(), "coins"), coins);
                break;
            case Sync::Periodic:
                EXPECT_TRUE(EventuallyInMainFile(File(), "coins", coins));
                break;
            case Sync::OnClose:
                PlayerPrefs::Close();
                EXPECT_EQ(StoredInMainFile(File(), "coins"), coins);
                break;
        }
        PlayerPrefs::ResetForTests();
    }
}

// Checkpoints restart the WAL, so a long scene of frames that write does not grow it without end.
TEST_F(PrefsTest, TheWalStaysSmallOverManyFramesOfWrites) {
    PlayerPrefs::SetSyncIntervalForTests(1ms);
    PlayerPrefs::Open(File());
    constexpr int kFrames = 600;
    for (int frame = 1; frame <= kFrames; ++frame) {
        for (int i = 0; i < 10; ++i)
            PlayerPrefs::SetString("slot." + std::to_string(i),
                                   std::string(300, 'a') + std::to_string(frame));
        PlayerPrefs::CommitFrame();
        if (frame % 50 == 0) {
            ASSERT_TRUE(PlayerPrefs::WaitUntilSynced(20s)) << "frame " << frame;
        }
    }
    // Without a restart every frame appends at least one 4 KiB page.
    const auto walBytes = fs::file_size(fs::path(File()) += "-wal");
    EXPECT_LT(walBytes, kFrames * 4096u / 4) << "WAL of " << walBytes << " bytes";
    PlayerPrefs::Close();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("slot.9"), std::string(300, 'a') + std::to_string(kFrames));
}

// A reader of an older state keeps the checkpoint from copying (and so from syncing) the newest
// frames: the store must not call them synced, and must catch up once the reader lets go.
TEST_F(PrefsTest, FramesAreNotCalledSyncedWhileAnotherReaderHoldsThemBack) {
    PlayerPrefs::SetSyncIntervalForTests(1h);
    PlayerPrefs::Open(File());
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::CommitFrame();
    ASSERT_TRUE(PlayerPrefs::WaitUntilSynced(20s));

    RawDb reader(File());
    ASSERT_EQ(reader.Exec("BEGIN"), SQLITE_OK);
    ASSERT_EQ(reader.Rows(), 1);  // holds the state of this moment
    PlayerPrefs::SetInt("coins", 2);
    PlayerPrefs::CommitFrame();
    EXPECT_FALSE(PlayerPrefs::WaitUntilSynced(200ms));
    LogCapture log;
    PlayerPrefs::SetInt("coins", 3);
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(log.Count("could not sync"), 1) << "told once, as a warning";
    EXPECT_EQ(log.CountErrors(), 0);

    ASSERT_EQ(reader.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(PlayerPrefs::WaitUntilSynced(20s));
    EXPECT_EQ(StoredInMainFile(File(), "coins"), 3);
}

// Without a file there is nothing to sync, and waiting for it says so at once.
TEST_F(PrefsTest, AStoreWithoutAFileIsNeverCalledSynced) {
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::RequestSync();
    EXPECT_FALSE(PlayerPrefs::WaitUntilSynced(20s));
}
