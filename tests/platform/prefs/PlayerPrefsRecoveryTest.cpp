/*
 * Puts PlayerPrefs in front of damaged files, unusable paths, read-only places and commits that
 * cannot succeed, and checks both what the game sees and what ends up on disk. Most tests prepare
 * a file with raw bytes, RawDb or an earlier PlayerPrefs run, open it, then compare values, log
 * lines and file contents. PlayerPrefs is used through static calls, so its state carries over
 * within a process; the tests call ResetForTests before they replace a file under it. Work that
 * needs a sudden exit, dropped privileges or a process-wide limit runs in a child, which hands
 * back a failure text that the parent expects to be empty.
 */
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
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

// A fixed seed gives the same bytes on every run, so a failure can be repeated, and different
// seeds give the tests contents they can tell apart. The cast keeps the low eight bits of each
// generated number.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A real store file of several pages, written and closed by PlayerPrefs.
void WriteRealStore(const path& file, int keys) {
    // No CommitFrame is called here: ResetForTests must both save the queued keys and let go of
    // the file, because the damage functions edit its bytes straight afterwards.
    PlayerPrefs::Open(file);
    for (int i = 0; i < keys; ++i) PlayerPrefs::SetString("key." + std::to_string(i), std::string(100, 'v'));
    PlayerPrefs::ResetForTests();
}

// Names in the folder that start with `prefix`.
std::vector<path> Starting(const path& folder, const std::string& prefix) {
    // A companion such as a moved "-wal" begins with the same prefix and is returned too, so
    // callers that count stores have to filter. The order is whatever the directory iterator
    // gives, which is unspecified.
    std::vector<path> found;
    for (const auto& entry : prefs_test::fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

// One way to spoil a store. The name also becomes the last part of the test's name, so it has to
// be unique and made only of letters, digits or underscores.
struct CorruptCase {
    const char* name;
    // Damages the file; may also leave companion files. Runs with the store reset.
    std::function<void(const path& file)> damage;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the parameter would be shown as a dump of the struct's bytes.
void PrintTo(const CorruptCase& c, std::ostream* out) {
    *out << c.name;
}

// PrefsTest supplies the folder and file, WithParamInterface supplies GetParam, so each
// CorruptCase gets a fixture of its own.
class CorruptFileTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

}  // namespace

// --- a damaged file is moved aside -----------------------------------------------------------

TEST_P(CorruptFileTest, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
    // An ASSERT that fails inside a damage function leaves only that function; the rest of this
    // test still runs.
    GetParam().damage(File());
    // The bytes are taken after the damage and before Open, since Open puts a fresh store at this
    // path and the damaged content can then be found only in the moved copy.
    const std::string original = ReadBytes(File());
    // path(File()) makes a temporary copy for += to extend, so the path of the store itself is not
    // changed.
    const bool hadWal = prefs_test::fs::exists(path(File()) += "-wal");
    const std::string originalWal = hadWal ? ReadBytes(path(File()) += "-wal") : "";

    // The capture starts after the damage is done, so the error counted below comes from opening
    // the file and not from preparing it.
    LogCapture log;
    PlayerPrefs::Open(File());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    // Several of the damaged files still contain a row or bytes for this key, so finding it would
    // mean that old content leaked into the fresh store.
    EXPECT_FALSE(PlayerPrefs::HasKey("key.0"));

    // The prefix also matches the companions moved along with the store. They are dropped from the
    // list so that exactly one entry, the database file itself, is left to compare.
    auto moved = Starting(folder_.path(), "prefs.db.corrupt-");
    std::erase_if(moved, [](const path& p) {
        auto name = p.filename().string();
        return name.ends_with("-wal") || name.ends_with("-shm");
    });
    ASSERT_EQ(moved.size(), 1u);
    // Compared as a flag: a failure would otherwise print kilobytes of binary.
    EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the moved file was changed";
    // The moved WAL must carry the moved store's full name plus "-wal", because SQLite finds a WAL
    // by the name of its database.
    if (hadWal) {
        EXPECT_TRUE(ReadBytes(path(moved[0]) += "-wal") == originalWal) << "the moved WAL was changed";
    }

    // With exactly one error in the log, the loop below has only one line it can pick. That line
    // must name both the original path and the place the file went, so that a player's data can be
    // found again.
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
    // Clears the error about the damaged file, so that the count after Restart covers only the
    // second opening, which must find a healthy store.
    log.Clear();
    Restart();
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptFileTest,
    ::testing::Values(CorruptCase{"Garbage",
                                  [](const path& file) {
                                      // Neither file has a valid SQLite structure. This case also
                                      // supplies a WAL, which makes the test check that a
                                      // companion is moved with its bytes intact.
                                      WriteBytes(file, RandomBytes(8192, 1));
                                      WriteBytes(path(file) += "-wal", RandomBytes(4096, 2));
                                  }},
                      CorruptCase{"TruncatedStore",
                                  [](const path& file) {
                                      // 2000 values of 100 characters are at least 200,000 bytes,
                                      // so cutting the file in half keeps a valid header but loses
                                      // pages the header and the tree still count on.
                                      WriteRealStore(file, 2000);
                                      prefs_test::fs::resize_file(file, prefs_test::fs::file_size(file) / 2);
                                  }},
                      CorruptCase{"HeaderOnly",
                                  [](const path& file) {
                                      // An SQLite header is 100 bytes long, so 60 bytes start with
                                      // the right signature but end before the header does.
                                      WriteRealStore(file, 10);
                                      WriteBytes(file, ReadBytes(file).substr(0, 60));
                                  }},
                      CorruptCase{"ZeroBytes", [](const path& file) { WriteBytes(file, ""); }},
                      // Rows out of key order pass a quick check, but a lookup then misses the
                      // stored key and a write adds a second row the next start may read instead.
                      CorruptCase{"KeysOutOfOrder",
                                  [](const path& file) {
                                      // Swapping the digit at offset 4 of each key turns "key.0",
                                      // "key.1" into "key.1", "key.0" where they lie. Lengths and
                                      // page structure stay valid; only the order of the rows is
                                      // wrong.
                                      WriteRealStore(file, 2);
                                      std::string bytes = ReadBytes(file);
                                      const auto first = bytes.find("key.0");
                                      const auto second = bytes.find("key.1");
                                      ASSERT_NE(first, std::string::npos);
                                      ASSERT_NE(second, std::string::npos);
                                      std::swap(bytes[first + 4], bytes[second + 4]);
                                      WriteBytes(file, bytes);
                                  }},
                      // Tables of the store's name and columns that do not keep what is written:
                      // every commit would fail, or a value would read back changed or gone.
                      CorruptCase{"ColumnMoreThatMustNotBeNull",
                                  [](const path& file) {
                                      // The third column is NOT NULL and has no default, so an
                                      // insert that names only key, kind and value is refused.
                                      RawDb raw(file);
                                      raw.Exec(
                                          "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INT, "
                                          "GER NOT NULL, value) WITHOUT ROWID");
                                      raw.Exec("INSERT INTO prefs VALUES (X'6B65792E30', 1, 0, 5)");
                                  }},
                      CorruptCase{"TriggerThatUndoesWrites",
                                  [](const path& file) {
                                      // The store is valid and its table has the right columns;
                                      // the triggers alone do the harm. Each one deletes the row
                                      // that was just inserted or updated, so a commit would
                                      // succeed and still keep nothing.
                                      WriteRealStore(file, 2);
                                      RawDb raw(file);
                                      raw.Exec(
                                          "CREATE TRIGGER undo AFTER UPDATE ON prefs BEGIN DELETE FROM "
                                          "prefs WHERE key = new.key; END");
                                      raw.Exec(
                                          "CREATE TRIGGER undo2 AFTER INSERT ON prefs BEGIN DELETE FROM "
                                          "prefs WHERE key = new.key; END");
                                  }},
                      CorruptCase{"ValuesStoredAsText",
                                  [](const path& file) {
                                      // A column declared TEXT converts numbers as they are
                                      // stored: the integer 5 would be kept as the text '5' and
                                      // come back with another type.
                                      RawDb raw(file);
                                      raw.Exec(
                                          "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER "
                                          "NOT NULL, value TEXT) WITHOUT ROWID");
                                      raw.Exec("INSERT INTO prefs VALUES (X'6B65792E30', 3, 'v')");
                                  }},
                      CorruptCase{"ForeignTable",
                                  [](const path& file) {
                                      // A well-formed database whose table shares only its name
                                      // with the store: it has no key, kind or value column.
                                      RawDb raw(file);
                                      raw.Exec("CREATE TABLE prefs(name TEXT, setting TEXT)");
                                      raw.Exec("INSERT INTO prefs VALUES ('key.0', 'x')");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite names a table, and reads its schema's kind of entry, without regard to case: a store
// spelled "PREFS", or whose schema calls it a "taBle", is the store, its values read and its writes
// kept, never an empty store that saves into a table it then cannot find again.
TEST_F(PrefsTest, ATableNameInAnotherCaseIsTheSameStore) {
    // Each pair is the table name to create and a further edit of the schema. The second edit
    // needs writable_schema, since SQLite otherwise refuses to change sqlite_schema by an UPDATE.
    const char* spellings[][2] = {
        {"PREFS", ""},
        {"prefs", "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET type = 'taBle' WHERE name = 'prefs'"},
    };
    for (const auto& [table, schemaEdit] : spellings) {
        SCOPED_TRACE(std::string(table) + " " + schemaEdit);
        // The store from the round before must be let go before its file is removed, and the file
        // must be gone or CREATE TABLE would meet an existing table.
        PlayerPrefs::ResetForTests();
        prefs_test::fs::remove(File());
        {
            // The inner block ends this connection's life before PlayerPrefs opens the file, so
            // the edited schema is read afresh.
            RawDb raw(File());
            raw.Exec(std::string("CREATE TABLE ") + table +
                     "(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
            raw.Exec(std::string("INSERT INTO ") + table + " VALUES (X'636F696E73', 1, 7)");  // "coins" = 7
            ASSERT_EQ(raw.Exec(schemaEdit), SQLITE_OK);
        }
        PlayerPrefs::Open(File());
        ASSERT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
        // Reading 7 shows that the old row was found; writing 1234 and reading it after Restart
        // shows that the write went to a table the next start finds as well.
        PlayerPrefs::SetInt("coins", 1234);
        PlayerPrefs::CommitFrame();
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1234);
    }
}

TEST_F(PrefsTest, EachDamagedFileKeepsItsOwnCopy) {
    std::vector<std::string> contents;
    for (unsigned round = 0; round < 3; ++round) {
        // Seeds 10, 11 and 12 give three different contents, so a copy that overwrote an earlier
        // one would show up as a missing content below.
        contents.push_back(RandomBytes(4096, 10 + round));
        WriteBytes(File(), contents.back());
        PlayerPrefs::Open(File());
        ASSERT_TRUE(PlayerPrefs::IsOpen());
        // Lets go of the fresh store that Open just made, so the next round can overwrite it with
        // new garbage.
        PlayerPrefs::ResetForTests();
    }
    // The copies come back in no particular order, so each content is searched for among all of
    // them instead of being compared by position.
    auto moved = Starting(folder_.path(), "prefs.db.corrupt-");
    ASSERT_EQ(moved.size(), contents.size());
    std::vector<std::string> kept;
    for (const auto& file : moved) kept.push_back(ReadBytes(file));
    for (const auto& content : contents) EXPECT_NE(std::find(kept.begin(), kept.end(), content), kept.end());
}

// --- a path that cannot hold the file --------------------------------------------------------

TEST_F(PrefsTest, AnUnusablePathRunsInMemoryAndIsLeftAlone) {
    // A path that cannot hold a store, and the step that puts the obstacle there. The step runs
    // inside the loop, after the store is reset.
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

        // With no file behind it the store still takes writes, and the value must survive both a
        // commit and a Close because memory is the only place it exists.
        PlayerPrefs::SetInt("coins", 3);
        PlayerPrefs::CommitFrame();
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
    }
    // The obstacles must be just as they were made. A folder at the store's path is not a damaged
    // store, so it must not be moved aside as one.
    EXPECT_EQ(ReadBytes(root / "asdir" / "prefs.db" / "inside.txt"), "keep me");
    EXPECT_EQ(ReadBytes(root / "notafolder"), "a plain file");
    EXPECT_TRUE(Starting(root / "asdir", "prefs.db.corrupt-").empty());
}

// Leaves `file` as a killed game leaves it: the last frames committed to the WAL only.
void WriteStoreAndDie(const path& file, int coins) {
    // _exit runs no destructors and Close is never called, so nothing gets the chance to fold the
    // WAL into the main file. An ASSERT here returns only from this helper, so callers check the
    // result for themselves.
    std::string failure = prefs_test::RunInChild([&]() -> std::string {
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt("coins", coins);
        PlayerPrefs::CommitFrame();
        CHILD_EXPECT(PlayerPrefs::PendingWrites() == 0);
        _exit(0);
    });
    ASSERT_EQ(failure, "");
}

// Permissions only bind an unprivileged process: as root the child drops to "nobody" first, so
// this is the real thing either way.
TEST_F(PrefsTest, ReadOnlyPlacesKeepTheirValuesAndAreLeftUntouched) {
    namespace fs = prefs_test::fs;
    const path root = folder_.path();
    // This folder never gets a store: it is the case where there is nothing to read and no file
    // can be made.
    const path roFolder = root / "read-only folder";
    struct Case {
        const char* name;
        path file;
        int coins;     // what the file holds
        bool killed;   // the last run was killed, so its last frame is in the WAL only
        bool noIndex;  // and its -shm is gone: SQLite cannot read the WAL without making one
        int seen;      // what a read-only run can read of it
    };
    // The main file first gets coins - 1 and then coins. For the last case that is 79 in the main
    // file and 80 only in the WAL; with the index gone the WAL cannot be read, so 79 is seen. The
    // killed case that keeps its index has 78 in the main file and still sees 79.
    const Case cases[] = {
        {"read-only file in a writable folder", root / "writable folder" / "prefs.db", 77, false, false, 77},
        {"read-only folder with its file", root / "read-only folder with file" / "prefs.db", 78, false, false,
         78},
        {"read-only folder after a killed run", root / "read-only folder after a kill" / "prefs.db", 79, true,
         false, 79},
        {"read-only folder after a killed run, index gone", root / "read-only folder, no index" / "prefs.db",
         80, true, true, 79},
    };
    for (const Case& c : cases) {
        PlayerPrefs::Open(c.file);
        PlayerPrefs::SetInt("coins", c.coins - 1);
        PlayerPrefs::ResetForTests();
        if (c.killed) {
            WriteStoreAndDie(c.file, c.coins);
            ASSERT_GT(fs::file_size(path(c.file) += "-wal"), 0u) << "the kill left no WAL to read";
            // The index can go only after the child has ended, since the child's own connection
            // made and used it.
            if (c.noIndex) fs::remove(path(c.file) += "-shm");
        } else {
            PlayerPrefs::Open(c.file);
            PlayerPrefs::SetInt("coins", c.coins);
            PlayerPrefs::ResetForTests();
        }
    }
    // Taken once all stores are written and before any permission changes. The -shm is left out of
    // the comparison; the main file and the WAL are what hold the values.
    std::vector<std::pair<path, std::string>> before;
    for (const Case& c : cases) {
        for (const char* suffix : {"", "-wal"}) {
            const path file = path(c.file) += suffix;
            if (fs::exists(file)) before.emplace_back(file, ReadBytes(file));
        }
    }
    fs::create_directories(roFolder);
    const bool asRoot = geteuid() == 0;
    // Only the first case needs a folder the unprivileged child can write to, so root hands that
    // one over. The skip comes before any permission is tightened, so nothing has to be undone.
    if (asRoot && chown(cases[0].file.parent_path().c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot chown";
    // The child may run as another user and has to pass through the root folder to reach the
    // stores, so group and others get read and search rights.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const auto readOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(roFolder, readOnly);
    for (const Case& c : cases) {
        if (&c != &cases[0])
            fs::permissions(c.file.parent_path(), readOnly);  // the first folder stays writable
        // Files are made read-only even inside read-only folders, so that neither writing in place
        // nor making a new file is possible there.
        for (const auto& entry : fs::directory_iterator(c.file.parent_path()))
            fs::permissions(entry.path(), readOnlyFile);
    }

    std::string failure = prefs_test::RunInChild([&]() -> std::string {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) return "cannot drop privileges";
        {
            // Covers the folder without a store: not open, one error, values in memory only. The
            // block ends this capture before the loop starts its own.
            LogCapture log;
            PlayerPrefs::Open(roFolder / "prefs.db");
            CHILD_EXPECT(!PlayerPrefs::IsOpen());
            CHILD_EXPECT(log.CountErrors() == 1);
            PlayerPrefs::SetInt("coins", 1);
            PlayerPrefs::CommitFrame();
            CHILD_EXPECT(PlayerPrefs::GetInt("coins") == 1);
            PlayerPrefs::ResetForTests();
        }
        for (const Case& c : cases) {
            // The values load, the player is told once, and writes live in memory only.
            LogCapture log;
            PlayerPrefs::Open(c.file);
            if (!PlayerPrefs::IsOpen()) return std::string(c.name) + ": not open";
            // Checked by hand and not with CHILD_EXPECT, so that the failure text names the case
            // and the value found.
            if (PlayerPrefs::GetInt("coins") != c.seen)
                return std::string(c.name) + ": coins " + std::to_string(PlayerPrefs::GetInt("coins"));
            CHILD_EXPECT(PlayerPrefs::IsReadOnly());
            CHILD_EXPECT(log.Count("will not be saved") == 1);
            CHILD_EXPECT(log.Count(c.file.string()) >= 1);
            // Compared with the flag, so the message must appear when the index is gone and must
            // be absent in the other cases.
            CHILD_EXPECT(log.Contains("cannot be read without writing") == c.noIndex);
            PlayerPrefs::SetInt("coins", 5);
            PlayerPrefs::CommitFrame();
            // This write is never committed by a frame, so Close meets a pending change. It must
            // stay readable, raise no error and not count as lost, because the player was already
            // told that nothing will be saved.
            PlayerPrefs::SetInt("coins", 6);
            PlayerPrefs::Close();
            CHILD_EXPECT(PlayerPrefs::GetInt("coins") == 6);
            if (log.CountErrors() != 0) return std::string(c.name) + ": " + log.Lines().back().text;
            CHILD_EXPECT(!PlayerPrefs::WritesLost());
            PlayerPrefs::ResetForTests();
        }
        return "";
    });
    // Permissions are restored before any result is checked, so that the folders can be read and
    // removed even when the child failed. Deleting a file needs write access to its folder, not to
    // the file.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists(roFolder / "prefs.db"));
    for (const auto& [file, bytes] : before) EXPECT_TRUE(ReadBytes(file) == bytes) << file << " was changed";
    for (const Case& c : cases) EXPECT_TRUE(Starting(c.file.parent_path(), "prefs.db.corrupt-").empty());
}

// The header says which SQLite may write the file; a version from a newer format (or a damaged
// byte) lets SQLite read it but fail every commit, which only shows once the header is read.
TEST_F(PrefsTest, AFileSQLiteMayOnlyReadIsOpenedReadOnlyAndLosesNoWrite) {
    // Reset saves the value and releases the file, so the header can be edited without an open
    // connection seeing it change.
    PlayerPrefs::Open(File());
    PlayerPrefs::SetInt("coins", 77);
    PlayerPrefs::ResetForTests();
    std::string bytes = ReadBytes(File());
    ASSERT_GT(bytes.size(), 19u);
    // SQLite's header keeps the write version at offset 18 and the read version at offset 19. Both
    // are normally 1 or 2; raising only the first leaves the file readable but not writable.
    bytes[18] = 3;  // the file format write version
    WriteBytes(File(), bytes);

    LogCapture log;
    PlayerPrefs::Open(File());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(PlayerPrefs::IsReadOnly());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 77);
    EXPECT_EQ(log.Count("will not be saved"), 1);
    // The write is answered from memory: the value reads as 5 while the file must still match the
    // edited bytes exactly.
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::CommitFrame();
    PlayerPrefs::Close();
    EXPECT_EQ(log.CountErrors(), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_FALSE(PlayerPrefs::WritesLost());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_TRUE(ReadBytes(File()) == bytes) << "a file that can only be read was changed";
    EXPECT_TRUE(Starting(folder_.path(), "prefs.db.corrupt-").empty());
}

// --- commits that fail -----------------------------------------------------------------------

// Another process holding the write lock: the commit fails, nothing lands, nothing is lost.
TEST_F(PrefsTest, AFailedCommitKeepsTheQueueAndRetriesNextFrame) {
    PlayerPrefs::Open(File());
    PlayerPrefs::SetInt("coins", 100);
    PlayerPrefs::CommitFrame();

    RawDb other(File());
    // BEGIN IMMEDIATE takes the write lock without changing anything, so commits from PlayerPrefs
    // fail until this connection ends its transaction.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    PlayerPrefs::SetInt("coins", 40);         // a purchase: price ...
    PlayerPrefs::SetInt("owned.red-car", 1);  // ... and ownership
    PlayerPrefs::CommitFrame();
    // Both halves of the purchase stay queued together, and reads already give the new value of 40
    // although the file still holds 100.
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains(File().string()));

    PlayerPrefs::SetString("last.car", "red-car");
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 3u);
    EXPECT_EQ(log.CountErrors(), 1) << "a run of failures is logged once";
    // The one row is "coins" from the first commit; a second row would mean that ownership was
    // saved apart from its price.
    EXPECT_EQ(other.Rows(), 1) << "part of a failed frame reached the file";
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    // The two failed frames and this one are saved in a single commit: the queue goes from 3 to 0,
    // and the log gives the number of failures.
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    EXPECT_TRUE(log.Contains("after 2 failed attempt(s)"));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("owned.red-car"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("last.car"), "red-car");
}

// The lock is held past the time close waits for it: the writes are lost to the file, and the
// store says so until a later commit saves them after all.
TEST_F(PrefsTest, WritesThatCloseCannotSaveAreReportedLostAndKeptForTheNextOpen) {
    PlayerPrefs::Open(File());
    RawDb other(File());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    // Shortens the time Close waits for the lock, so the test reaches the point of giving up
    // quickly.
    PlayerPrefs::SetBusyWaitForTests(std::chrono::milliseconds(200));
    PlayerPrefs::SetInt("coins", 7);
    PlayerPrefs::CommitFrame();
    EXPECT_FALSE(PlayerPrefs::WritesLost()) << "a frame's failed commit is retried, not lost";
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(log.Contains("on close"));
    // One error comes from the failed frame and the other from Close, which reports its own
    // failure even though a run of failing frames is logged once.
    EXPECT_EQ(log.CountErrors(), 2);
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 1u);
    EXPECT_TRUE(PlayerPrefs::WritesLost());
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    // Opened without ResetForTests, which would drop the point of the test: the write left in the
    // queue must survive Close, be readable at once and reach the file with the next commit.
    PlayerPrefs::Open(File());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    EXPECT_FALSE(PlayerPrefs::WritesLost());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
}

// Another program holding the file as the game quits: close waits for it instead of giving up.
TEST_F(PrefsTest, CloseWaitsForABusyFileAndSavesOnceItIsFree) {
    PlayerPrefs::Open(File());
    RawDb other(File());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    PlayerPrefs::SetInt("coins", 7);
    LogCapture log;
    // From here until join only this thread uses the other connection. It frees the lock after 200
    // ms, while Close is expected to be waiting.
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.Exec("COMMIT");
    });
    PlayerPrefs::Close();
    holder.join();
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    EXPECT_FALSE(PlayerPrefs::WritesLost());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
}

// A file-size limit makes the disk "full" for real: writes past it fail with EFBIG. Done in a child
// so the limit cannot touch the test runner's own files.
TEST_F(PrefsTest, ACommitOnAFullDiskIsRolledBackAndSavedOnceThereIsRoom) {
    // Together the values take 300 * 1024 = 307,200 bytes, far more than the 64 KiB the limit
    // below allows a file.
    const path file = File();
    const int kBlobs = 300;
    std::string failure = prefs_test::RunInChild([&]() -> std::string {
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt("coins", 100);
        PlayerPrefs::CommitFrame();
        CHILD_EXPECT(PlayerPrefs::PendingWrites() == 0);

        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignoring it
        // makes the write return EFBIG, an error SQLite can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
        // process could not raise it again when room is needed later.
        rlimit tight = limit;
        tight.rlim_cur = 64 * 1024;
        CHILD_EXPECT(setrlimit(RLIMIT_FSIZE, &tight) == 0);

        LogCapture log;
        PlayerPrefs::SetInt("coins", 50);
        for (int i = 0; i < kBlobs; ++i)
            PlayerPrefs::SetString("ghost." + std::to_string(i),
                                   std::string(1024, static_cast<char>('a' + i % 26)));
        PlayerPrefs::CommitFrame();
        // 300 ghosts and "coins" make 301 pending writes, none of them dropped when the commit is
        // rolled back.
        CHILD_EXPECT(PlayerPrefs::PendingWrites() == kBlobs + 1);
        CHILD_EXPECT(log.CountErrors() == 1);
        CHILD_EXPECT(log.Contains(file.string()));
        CHILD_EXPECT(PlayerPrefs::GetInt("coins") == 50);
        {
            // A separate connection shows what is really in the file: one row, still with the
            // committed 100, while PlayerPrefs already answers 50.
            RawDb raw(file);
            CHILD_EXPECT(raw.Rows() == 1);
            CHILD_EXPECT(raw.Int("SELECT value FROM prefs WHERE key = CAST('coins' AS BLOB)") == 100);
        }
        // A small write cannot get through alone, since it joins the queue that failed before. The
        // count becomes 302 and the error is not logged again.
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

    // The parent has not opened this store before, so the values it reads can only come from the
    // file the child left.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("owned.car"), 1);
    for (int i = 0; i < kBlobs; ++i)
        ASSERT_EQ(PlayerPrefs::GetString("ghost." + std::to_string(i)),
                  std::string(1024, static_cast<char>('a' + i % 26)));
}
