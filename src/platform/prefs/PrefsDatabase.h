#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One stored preference: exactly one kind per key.
using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefWrite {
    std::string_view key;
    const PrefValue* value;
};

// The SQLite file behind PlayerPrefs: one table, rows (key BLOB, kind, value). Keys and texts are
// blobs so any bytes survive; floats are stored as their bit pattern because SQLite turns NaN into
// NULL and may fold -0.0 into the integer 0.
class PrefsDatabase {
public:
    // Full: every commit syncs the WAL (and SQLite checkpoints by itself). Normal: a commit only
    // writes the WAL, which a killed process cannot lose, and nothing checkpoints on its own: the
    // owner runs checkpoints (PrefsSync, Checkpoint), which sync it.
    enum class Sync { Normal, Full };
    // How long opening and a closing commit wait for another connection by default.
    static constexpr int kDefaultBusyWaitMs = 2000;

    // Corrupt: the file exists but its content cannot be trusted (not a database, failed check,
    // unreadable table, unreadable file); it should be moved aside. Unavailable: the file could not
    // be used for a reason outside it (not a regular file, folder not writable, in use, read-only
    // medium); it must be left alone.
    enum class Status { Ok, Corrupt, Unavailable };

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens (or creates) the file, checks it, reads every row into `rows`, then switches to WAL and
    // prepares the statements. The file is not changed before it has passed the checks. Rows of an
    // unknown shape are skipped with a warning and stay in the file. `rows` is empty unless Ok.
    //
    // A file this process may not write (or in a folder it may not write) is opened read-only:
    // Ok with IsReadOnly(), and ReadOnlyReason() says why. A read-only file is never moved aside.
    // Opening waits up to `busyWaitMs` for another connection (a checkpoint, a recovery).
    Status Open(const std::filesystem::path& file, Sync sync,
                std::vector<std::pair<std::string, PrefValue>>& rows, int busyWaitMs = kDefaultBusyWaitMs);
    // Changes the synchronous level of an open, writable file.
    bool SetSync(Sync sync);
    // Copies the WAL into the database file as far as no other connection is reading it, syncing
    // both: what was committed before it is safe from a power cut. False (see LastError) if not all
    // of it could be copied.
    bool Checkpoint();
    // The same on any connection to a WAL-mode file; returns the problem, empty when all was copied.
    static std::string CheckpointWal(sqlite3* db);
    // Writes all entries in one transaction; on failure rolls back and returns false. While
    // another connection holds the write lock, waits up to `busyWaitMs` for it.
    bool Commit(std::span<const PrefWrite> writes, int busyWaitMs = 0);
    void Close();

    bool IsOpen() const { return db_ != nullptr; }
    bool IsReadOnly() const { return db_ != nullptr && readOnly_; }
    // The file is in WAL mode (some file systems refuse it).
    bool InWal() const { return db_ != nullptr && wal_; }
    const std::string& ReadOnlyReason() const { return readOnlyReason_; }
    const std::string& LastError() const { return error_; }

    // Renames the file and its -wal/-shm companions to "<file>.corrupt-<unix time>[-n]" and returns
    // the new name of the main file, or an empty path (reason in `error`) if it could not be moved.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

private:
    // Rows per multi-row upsert: one statement per row costs about twice as much per write.
    static constexpr int kBatchRows = 50;

    Status OpenChecked(const std::filesystem::path& file, Sync sync,
                       std::vector<std::pair<std::string, PrefValue>>& rows, int busyWaitMs);
    Status OpenReadOnly(const std::filesystem::path& file,
                        std::vector<std::pair<std::string, PrefValue>>& rows, int busyWaitMs);
    // Runs the integrity check and reads the table, if there is one.
    Status CheckAndRead(std::vector<std::pair<std::string, PrefValue>>& rows);
    Status ProbeWrites();
    Status Fail(int rc, std::string_view what);
    // Makes a new store whole under another name, then renames it to `file`; the problem, if any.
    static std::optional<std::string> MakeStore(const std::filesystem::path& file);
    int Prepare(sqlite3_stmt*& statement, const std::string& sql);
    int ReadAll(std::vector<std::pair<std::string, PrefValue>>& rows);
    int Step(sqlite3_stmt* statement);
    bool FailCommit(int rc);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;       // one row
    sqlite3_stmt* upsertBatch_ = nullptr;  // kBatchRows rows
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::filesystem::path file_;
    bool existed_ = false;
    bool readOnly_ = false;
    bool wal_ = false;
    std::string readOnlyReason_;
    std::string error_;
};

}  // namespace engine
