#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "platform/services/Log.h"

using engine::LogCapture;
using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::RawDb;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;
using prefs_test::fs::path;

namespace {

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A real store file of several pages, written and closed by PlayerPrefs.
void WriteRealStore(const path& file, int keys) {
    PlayerPrefs::Open(file);
    for (int i = 0; i < keys; ++i) PlayerPrefs::SetString("key." + std::to_string(i), std::string(100, 'v'));
    PlayerPrefs::ResetForTests();
}

// Names in the folder that start with `prefix`.
std::vector<path> Starting(const path& folder, const std::string& prefix) {
    std::vector<path> found;
    for (const auto& entry : prefs_test::fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

struct CorruptCase {
    const char* name;
    // Damages the file; may also leave companion files. Runs with the store reset.
    std::function<void(const path& file)> damage;
};

class CorruptFileTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

}  // namespace

// --- a damaged file is moved aside -----------------------------------------------------------

TEST_P(CorruptFileTest, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
    GetParam().damage(File());
    const std::string original = ReadBytes(File());
    const bool hadWal = prefs_test::fs::exists(path(File()) += "-wal");
    const std::string originalWal = hadWal ? ReadBytes(path(File()) += "-wal") : "";

    LogCapture log;
    PlayerPrefs::Open(File());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::HasKey("key.0"));

    auto moved = Starting(folder_.path(), "prefs.db.corrupt-");
    std::erase_if(moved, [](const path& p) {
        auto name = p.filename().string();
        return name.ends_with("-wal") || name.ends_with("-shm");
    });
    ASSERT_EQ(moved.size(), 1u);
    // Compared as a flag: a failure would otherwise print kilobytes of binary.
    EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the moved file was changed";
    if (hadWal) {
        EXPECT_TRUE(ReadBytes(path(moved[0]) += "-wal") == originalWal) << "the moved WAL was changed";
    }

    ASSERT_EQ(log.CountErrors(), 1);
    std::string error;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) error = line.text;
    EXPECT_NE(error.find(File().string()), std::string::npos) << error;
    EXPECT_NE(error.find(moved[0].string()), std::string::npos) << error;

    // The fresh file works like any other.
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    log.Clear();
    Restart();
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptFileTest,
    ::testing::Values(CorruptCase{"Garbage",
                                  [](const path& file) {
                                      WriteBytes(file, RandomBytes(8192, 1));
                                      WriteBytes(path(file) += "-wal", RandomBytes(4096, 2));
                                  }},
                      CorruptCase{"TruncatedStore",
                                  [](const path& file) {
                                      WriteRealStore(file, 2000);
                                      prefs_test::fs::resize_file(file, prefs_test::fs::file_size(file) / 2);
                                  }},
                      CorruptCase{"HeaderOnly",
                                  [](const path& file) {
                                      WriteRealStore(file, 10);
                                      WriteBytes(file, ReadBytes(file).substr(0, 60));
                                  }},
                      CorruptCase{"ForeignTable",
                                  [](const path& file) {
                                      RawDb raw(file);
                                      raw.Exec("CREATE TABLE prefs(name TEXT, setting TEXT)");
                                      raw.Exec("INSERT INTO prefs VALUES ('key.0', 'x')");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, EachDamagedFileKeepsItsOwnCopy) {
    std::vector<std::string> contents;
    for (unsigned round = 0; round < 3; ++round) {
        contents.push_back(RandomBytes(4096, 10 + round));
        WriteBytes(File(), contents.back());
        PlayerPrefs::Open(File());
        ASSERT_TRUE(PlayerPrefs::IsOpen());
        PlayerPrefs::ResetForTests();
    }
    auto moved = Starting(folder_.path(), "prefs.db.corrupt-");
    ASSERT_EQ(moved.size(), contents.size());
    std::vector<std::string> kept;
    for (const auto& file : moved) kept.push_back(ReadBytes(file));
    for (const auto& content : contents) EXPECT_NE(std::find(kept.begin(), kept.end(), content), kept.end());
}

// --- a path that cannot hold the file --------------------------------------------------------

TEST_F(PrefsTest, AnUnusablePathRunsInMemoryAndIsLeftAlone) {
    struct Case {
        const char* name;
        path file;
        std::function<void()> make;
    };
    const path root = folder_.path();
    const Case cases[] = {
        {"a folder where the file should be", root / "asdir" / "prefs.db",
         [&] {
             prefs_test::fs::create_directories(root / "asdir" / "prefs.db");
             WriteBytes(root / "asdir" / "prefs.db" / "inside.txt", "keep me");
         }},
        {"a file where the folder should be", root / "notafolder" / "prefs.db",
         [&] { WriteBytes(root / "notafolder", "a plain file"); }},
        {"an empty path", path(), [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::ResetForTests();
        c.make();
        LogCapture log;
        PlayerPrefs::Open(c.file);
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_EQ(log.CountErrors(), 1);
        EXPECT_TRUE(log.Contains(c.file.string()));

        PlayerPrefs::SetInt("coins", 3);
        PlayerPrefs::CommitFrame();
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
    }
    EXPECT_EQ(ReadBytes(root / "asdir" / "prefs.db" / "inside.txt"), "keep me");
    EXPECT_EQ(ReadBytes(root / "notafolder"), "a plain file");
    EXPECT_TRUE(Starting(root / "asdir", "prefs.db.corrupt-").empty());
}

// Permissions only bind an unprivileged process: as root the child drops to "nobody" first.
TEST_F(PrefsTest, ReadOnlyPlacesAreLeftUntouchedAndNeverCrash) {
    namespace fs = prefs_test::fs;
    const path root = folder_.path();
    const path roFolder = root / "read-only folder";
    const path roFile = root / "writable folder" / "prefs.db";
    const path roBoth = root / "read-only folder with file" / "prefs.db";
    for (const path& file : {roFile, roBoth}) {
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt("coins", 77);
        PlayerPrefs::ResetForTests();
    }
    const std::string roFileBytes = ReadBytes(roFile), roBothBytes = ReadBytes(roBoth);
    fs::create_directories(roFolder);
    const bool asRoot = geteuid() == 0;
    if (asRoot && chown(roFile.parent_path().c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot chown";
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(roFolder, readOnly);
    fs::permissions(roBoth.parent_path(), readOnly);
    for (const path& file : {roFile, roBoth})
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    std::string failure = prefs_test::RunInChild([&]() -> std::string {
        if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) return "cannot drop privileges";
        {
            LogCapture log;
            PlayerPrefs::Open(roFolder / "prefs.db");
            CHILD_EXPECT(!PlayerPrefs::IsOpen());
            CHILD_EXPECT(log.CountErrors() == 1);
            PlayerPrefs::SetInt("coins", 1);
            PlayerPrefs::CommitFrame();
            CHILD_EXPECT(PlayerPrefs::GetInt("coins") == 1);
            PlayerPrefs::ResetForTests();
        }
        {
            // Readable but not writable: the values load, saving fails and keeps the writes.
            LogCapture log;
            PlayerPrefs::Open(roFile);
            CHILD_EXPECT(PlayerPrefs::GetInt("coins") == 77);
            CHILD_EXPECT(log.Contains("read-only"));
            PlayerPrefs::SetInt("coins", 78);
            PlayerPrefs::CommitFrame();
            CHILD_EXPECT(PlayerPrefs::PendingWrites() == 1);
            CHILD_EXPECT(PlayerPrefs::GetInt("coins") == 78);
            CHILD_EXPECT(log.Contains("could not save 1 preference writes"));
            PlayerPrefs::ResetForTests();
        }
        {
            LogCapture log;
            PlayerPrefs::Open(roBoth);
            CHILD_EXPECT(log.CountErrors() >= 1);
            CHILD_EXPECT(!log.Contains("moved it to"));
            PlayerPrefs::SetInt("coins", 2);
            PlayerPrefs::CommitFrame();
            CHILD_EXPECT(PlayerPrefs::GetInt("coins") == 2);
            PlayerPrefs::ResetForTests();
        }
        return "";
    });
    for (const path& folder : {roFolder, roBoth.parent_path()}) fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists(roFolder / "prefs.db"));
    EXPECT_TRUE(ReadBytes(roFile) == roFileBytes) << "the read-only file was changed";
    EXPECT_TRUE(ReadBytes(roBoth) == roBothBytes) << "the file in the read-only folder was changed";
    EXPECT_TRUE(Starting(roBoth.parent_path(), "prefs.db.corrupt-").empty());
}

// --- commits that fail -----------------------------------------------------------------------

// Another process holding the write lock: the commit fails, nothing lands, nothing is lost.
TEST_F(PrefsTest, AFailedCommitKeepsTheQueueAndRetriesNextFrame) {
    PlayerPrefs::Open(File());
    PlayerPrefs::SetInt("coins", 100);
    PlayerPrefs::CommitFrame();

    RawDb other(File());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    PlayerPrefs::SetInt("coins", 40);         // a purchase: price ...
    PlayerPrefs::SetInt("owned.red-car", 1);  // ... and ownership
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains(File().string()));

    PlayerPrefs::SetString("last.car", "red-car");
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 3u);
    EXPECT_EQ(log.CountErrors(), 1) << "a run of failures is logged once";
    EXPECT_EQ(other.Rows(), 1) << "part of a failed frame reached the file";
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    EXPECT_TRUE(log.Contains("after 2 failed attempt(s)"));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("owned.red-car"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("last.car"), "red-car");
}

TEST_F(PrefsTest, WritesThatCloseCannotSaveAreKeptForTheNextOpen) {
    PlayerPrefs::Open(File());
    RawDb other(File());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    PlayerPrefs::SetInt("coins", 7);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(log.Contains("on close"));
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 1u);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    PlayerPrefs::Open(File());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
}

// A file-size limit makes the disk "full" for real: writes past it fail with EFBIG. Done in a child
// so the limit cannot touch the test runner's own files.
TEST_F(PrefsTest, ACommitOnAFullDiskIsRolledBackAndSavedOnceThereIsRoom) {
    const path file = File();
    const int kBlobs = 300;
    std::string failure = prefs_test::RunInChild([&]() -> std::string {
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt("coins", 100);
        PlayerPrefs::CommitFrame();
        CHILD_EXPECT(PlayerPrefs::PendingWrites() == 0);

        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        tight.rlim_cur = 64 * 1024;
        CHILD_EXPECT(setrlimit(RLIMIT_FSIZE, &tight) == 0);

        LogCapture log;
        PlayerPrefs::SetInt("coins", 50);
        for (int i = 0; i < kBlobs; ++i)
            PlayerPrefs::SetString("ghost." + std::to_string(i),
                                   std::string(1024, static_cast<char>('a' + i % 26)));
        PlayerPrefs::CommitFrame();
        CHILD_EXPECT(PlayerPrefs::PendingWrites() == kBlobs + 1);
        CHILD_EXPECT(log.CountErrors() == 1);
        CHILD_EXPECT(log.Contains(file.string()));
        CHILD_EXPECT(PlayerPrefs::GetInt("coins") == 50);
        {
            RawDb raw(file);
            CHILD_EXPECT(raw.Rows() == 1);
            CHILD_EXPECT(raw.Int("SELECT value FROM prefs WHERE key = CAST('coins' AS BLOB)") == 100);
        }
        PlayerPrefs::SetInt("owned.car", 1);
        PlayerPrefs::CommitFrame();
        CHILD_EXPECT(PlayerPrefs::PendingWrites() == kBlobs + 2);
        CHILD_EXPECT(log.CountErrors() == 1);

        CHILD_EXPECT(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        PlayerPrefs::CommitFrame();
        CHILD_EXPECT(PlayerPrefs::PendingWrites() == 0);
        CHILD_EXPECT(log.Contains("after 2 failed attempt(s)"));
        PlayerPrefs::Close();
        return "";
    });
    ASSERT_EQ(failure, "");

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("owned.car"), 1);
    for (int i = 0; i < kBlobs; ++i)
        ASSERT_EQ(PlayerPrefs::GetString("ghost." + std::to_string(i)),
                  std::string(1024, static_cast<char>('a' + i % 26)));
}
