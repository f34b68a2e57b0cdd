#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/services/Log.h"

namespace engine {
namespace {

constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindText = 3;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
    "ROWID";
// A new store is made under this name and renamed into place once whole.
constexpr const char* kMakingSuffix = ".making";

// Runs `sql` and returns the first column of its first row in `out` (empty if no row).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text) out = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Blob and text columns both read back as raw bytes (a hand-edited value may be text).
bool ColumnBytes(sqlite3_stmt* statement, int column, std::string& out) {
    int type = sqlite3_column_type(statement, column);
    if (type != SQLITE_BLOB && type != SQLITE_TEXT) return false;
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    out.assign(data ? static_cast<const char*>(data) : "", data ? static_cast<std::size_t>(size) : 0);
    return true;
}

bool ReadRow(sqlite3_stmt* statement, std::string& key, PrefValue& value) {
    // Only blob keys: a text key could sit beside a blob key of the same bytes (they differ in SQLite)
    // and hide the newer value.
    if (sqlite3_column_type(statement, 0) != SQLITE_BLOB || !ColumnBytes(statement, 0, key)) return false;
    if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) return false;
    sqlite3_int64 kind = sqlite3_column_int64(statement, 1);
    int valueType = sqlite3_column_type(statement, 2);
    if (kind == kKindInt || kind == kKindFloat) {
        if (valueType != SQLITE_INTEGER) return false;
        sqlite3_int64 stored = sqlite3_column_int64(statement, 2);
        if (kind == kKindInt) {
            if (stored < std::numeric_limits<std::int32_t>::min() ||
                stored > std::numeric_limits<std::int32_t>::max())
                return false;
            value.emplace<std::int32_t>(static_cast<std::int32_t>(stored));
        } else {
            if (stored < 0 || stored > std::numeric_limits<std::uint32_t>::max()) return false;
            value.emplace<float>(std::bit_cast<float>(static_cast<std::uint32_t>(stored)));
        }
        return true;
    }
    if (kind == kKindText) {
        std::string text;
        if (!ColumnBytes(statement, 2, text)) return false;
        value.emplace<std::string>(std::move(text));
        return true;
    }
    return false;
}

// Binds key, kind and value at parameters first..first+2.
void Bind(sqlite3_stmt* statement, int first, const PrefWrite& write) {
    // A zero-length blob needs a non-null pointer, or SQLite binds NULL.
    const char* keyData = write.key.empty() ? "" : write.key.data();
    sqlite3_bind_blob64(statement, first, keyData, write.key.size(), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(write.value)) {
        sqlite3_bind_int(statement, first + 1, kKindInt);
        sqlite3_bind_int64(statement, first + 2, *i);
    } else if (const auto* f = std::get_if<float>(write.value)) {
        sqlite3_bind_int(statement, first + 1, kKindFloat);
        sqlite3_bind_int64(statement, first + 2, std::bit_cast<std::uint32_t>(*f));
    } else {
        const std::string& text = std::get<std::string>(*write.value);
        sqlite3_bind_int(statement, first + 1, kKindText);
        sqlite3_bind_blob64(statement, first + 2, text.empty() ? "" : text.data(), text.size(),
                            SQLITE_STATIC);
    }
}

std::string UpsertSql(int rows) {
    std::string sql = "INSERT INTO prefs(key, kind, value) VALUES";
    for (int row = 0; row < rows; ++row) sql += row == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
    return sql + " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
}

// Why this process may not change `file`: the file itself, or its folder, where SQLite keeps the
// WAL. Empty when it may. Asked with the effective ids, which is what opening uses.
std::string WhyNotWritable(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return "the folder " + folder.string() + " is not writable (" + std::strerror(errno) + ")";
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        return std::string("the file is not writable (") + std::strerror(errno) + ")";
    return {};
}

// A URI that opens the file without locks, -shm or WAL: only for a file nobody may write.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() {
    Close();
}

PrefsDatabase::Status PrefsDatabase::Open(const std::filesystem::path& file, Sync sync,
                                          std::vector<std::pair<std::string, PrefValue>>& rows,
                                          int busyWaitMs) {
    rows.clear();
    Status status = OpenChecked(file, sync, rows, busyWaitMs);
    if (status != Status::Ok) rows.clear();
    return status;
}

PrefsDatabase::Status PrefsDatabase::OpenChecked(const std::filesystem::path& file, Sync sync,
                                                 std::vector<std::pair<std::string, PrefValue>>& rows,
                                                 int busyWaitMs) {
    Close();
    error_.clear();
    readOnly_ = false;
    wal_ = false;
    readOnlyReason_.clear();
    file_ = file;
    std::error_code ec;
    auto fileStatus = std::filesystem::status(file, ec);
    existed_ = std::filesystem::exists(fileStatus);
    if (existed_ && !std::filesystem::is_regular_file(fileStatus)) {
        error_ = "not a regular file";
        return Status::Unavailable;
    }
    if (existed_) readOnlyReason_ = WhyNotWritable(file);
    // SQLite leaves a new file empty until its first transaction; a start killed before then would
    // leave an empty store, taken below for a damaged one. So the file only appears whole.
    if (!existed_ && !file.empty()) {
        if (auto problem = MakeStore(file)) {
            error_ = *problem;
            return Status::Unavailable;
        }
    }
    // SQLite takes an empty file for a new database. Ours always has at least a header, so an
    // empty one was cut short by something else; it is kept aside with its WAL, which may hold
    // the values.
    if (existed_ && std::filesystem::file_size(file, ec) == 0 && !ec) {
        error_ = "empty file (0 bytes)";
        return readOnlyReason_.empty() ? Status::Corrupt : Status::Unavailable;
    }
    if (!readOnlyReason_.empty()) return OpenReadOnly(file, rows, busyWaitMs);

    // The connection is used from the main thread only, so SQLite's own locking is skipped.
    int rc = sqlite3_open_v2(file.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyWaitMs);
    // Nothing may change the file until it is known to be good, or a file moved aside would not be
    // the one we found. A checkpoint on close would even delete its WAL, so that waits too.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Status checked = CheckAndRead(rows);
    if (checked != Status::Ok) return checked;
    // Only known once the header has been read: a file format version SQLite may read but not
    // write (a header byte from a newer format, or damaged) would fail every commit.
    if (existed_ && sqlite3_db_readonly(db_, "main") == 1) {
        readOnlyReason_ = "SQLite can only read it";
        return OpenReadOnly(file, rows, busyWaitMs);
    }
    if (select_) {
        rc = Prepare(upsert_, UpsertSql(1));  // proves `key` is the primary key
        if (rc != SQLITE_OK) return Fail(rc, "unreadable table");
        Status probed = ProbeWrites();
        if (probed != Status::Ok) return probed;
    }

    std::string result;
    rc = QueryText(db_, "PRAGMA journal_mode=WAL", result);
    if (rc != SQLITE_OK) return Fail(rc, "journal mode");
    wal_ = result == "wal";
    if (!wal_) {
        Log::Warning("PlayerPrefs: " + file.string() + " cannot use WAL (journal mode is '" + result +
                     "'); continuing without it");
    }
    if (!SetSync(sync)) return Fail(sqlite3_errcode(db_), "synchronous");
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "create table");

    struct Prepared {
        sqlite3_stmt*& statement;
        std::string sql;
    };
    Prepared statements[] = {
        {select_, "SELECT key, kind, value FROM prefs"},
        {upsert_, UpsertSql(1)},
        {upsertBatch_, UpsertSql(kBatchRows)},
        // IMMEDIATE takes the write lock up front, so a busy file fails before any row is written.
        {begin_, "BEGIN IMMEDIATE"},
        {commit_, "COMMIT"},
        {rollback_, "ROLLBACK"},
    };
    for (auto& p : statements) {
        if (p.statement) continue;
        rc = Prepare(p.statement, p.sql);
        if (rc != SQLITE_OK) return Fail(rc, "prepare");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Frames do not wait on another connection: a busy commit is tried again at the next frame.
    sqlite3_busy_timeout(db_, 0);
    return Status::Ok;
}

std::optional<std::string> PrefsDatabase::MakeStore(const std::filesystem::path& file) {
    const std::filesystem::path making = std::filesystem::path(file) += kMakingSuffix;
    // What a start killed while making the store left behind.
    auto clear = [&making] {
        std::error_code ec;
        for (const char* companion : {"", "-journal", "-wal", "-shm"})
            std::filesystem::remove(std::filesystem::path(making) += companion, ec);
    };
    clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(making.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    std::string problem = rc == SQLITE_OK ? "" : std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // The last connection's close checkpoints the WAL into the file and removes it.
    if (sqlite3_close(db) != SQLITE_OK && problem.empty()) problem = "cannot close it";
    if (problem.empty() && ::rename(making.c_str(), file.c_str()) != 0)
        problem = std::string("cannot rename it: ") + std::strerror(errno);
    if (!problem.empty()) {
        clear();
        return "create " + making.string() + ": " + problem;
    }
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

PrefsDatabase::Status PrefsDatabase::CheckAndRead(std::vector<std::pair<std::string, PrefValue>>& rows) {
    // A small file: checking it on every start is cheap and catches damage before we trust it.
    // The full check, because the quick one misses rows out of key order, where a lookup misses
    // the stored key and a write adds a second row that a later start may read instead.
    std::string result;
    int rc = QueryText(db_, "PRAGMA integrity_check", result);
    if (rc != SQLITE_OK) return Fail(rc, "check");
    if (result != "ok") {
        error_ = "integrity check: " + result;
        Close();
        return existed_ ? Status::Corrupt : Status::Unavailable;
    }
    // Asked of SQLite rather than matched in the schema's text, which a file may spell in any
    // case ("PREFS", "TABLE"): a table SQLite would write into is the one we must read.
    rc = sqlite3_table_column_metadata(db_, "main", "prefs", nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
    if (rc == SQLITE_ERROR) return Status::Ok;  // no such table yet
    if (rc != SQLITE_OK) return Fail(rc, "schema");
    rc = Prepare(select_, "SELECT key, kind, value FROM prefs");
    if (rc != SQLITE_OK) return Fail(rc, "unreadable table");
    rc = ReadAll(rows);
    if (rc != SQLITE_OK) return Fail(rc, "unreadable table");
    return Status::Ok;
}

PrefsDatabase::Status PrefsDatabase::OpenReadOnly(const std::filesystem::path& file,
                                                  std::vector<std::pair<std::string, PrefValue>>& rows,
                                                  int busyWaitMs) {
    Close();
    // What we cannot write we must not move either: damage found here leaves the file alone.
    auto attempt = [&](const std::string& name, int flags) {
        rows.clear();
        int rc =
            sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | flags, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "open read-only");
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyWaitMs);
        Status status = CheckAndRead(rows);
        return status == Status::Ok ? status : Status::Unavailable;
    };
    Status status = attempt(file.string(), 0);
    if (status != Status::Ok) {
        // A WAL-mode file is read through its -shm index, which SQLite cannot create in a folder it
        // may not write. The main file alone is the whole store unless a killed run left frames in
        // the WAL; those stay unread (and untouched) until a run that can write.
        const std::string firstError = error_;
        std::error_code ec;
        const auto walBytes = std::filesystem::file_size(WithSuffix(file, "-wal"), ec);
        status = attempt(ImmutableUri(file), SQLITE_OPEN_URI);
        if (status != Status::Ok) {
            error_ = firstError + "; " + error_;
        } else if (!ec && walBytes > 0) {
            readOnlyReason_ += "; the newest changes, in " + WithSuffix(file, "-wal").string() +
                               ", cannot be read without writing";
        }
    }
    if (status != Status::Ok) return status;
    readOnly_ = true;
    return Status::Ok;
}

// A table of our name may still not keep what we write: a column more that must not be NULL, a
// check, a trigger, another affinity. Each kind is written and read back in a transaction that is
// rolled back, so the file is what we found whatever the outcome.
PrefsDatabase::Status PrefsDatabase::ProbeWrites() {
    int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "write check");
    sqlite3_stmt* lookup = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs WHERE key = ?", -1, &lookup, nullptr);
    const std::string key = "\x01zunk.write-check";
    const PrefValue probes[] = {std::int32_t{-7}, 1.5f, std::string("12")};
    std::string mismatch;
    for (const PrefValue& probe : probes) {
        if (rc != SQLITE_OK || !mismatch.empty()) break;
        Bind(upsert_, 1, PrefWrite{key, &probe});
        rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        if (rc != SQLITE_DONE) break;
        sqlite3_bind_blob64(lookup, 1, key.data(), key.size(), SQLITE_STATIC);
        std::string foundKey;
        PrefValue found;
        rc = sqlite3_step(lookup);
        if (rc == SQLITE_ROW && (!ReadRow(lookup, foundKey, found) || foundKey != key || found != probe))
            mismatch = "a written value reads back changed";
        else if (rc == SQLITE_DONE)
            mismatch = "a written value is not found again";
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(lookup);
    }
    sqlite3_finalize(lookup);
    sqlite3_clear_bindings(upsert_);
    // Another program writing the file says nothing of its content: the check waits for a later
    // start, and this run's commits wait for the file like any other.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Status::Ok;
    }
    if (rc != SQLITE_OK) {
        const Status failed = Fail(rc, "write check");  // closing rolls the probe back
        return failed;
    }
    rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "write check");
    if (!mismatch.empty()) {
        error_ = "write check: " + mismatch;
        Close();
        return Status::Corrupt;
    }
    return Status::Ok;
}

int PrefsDatabase::Prepare(sqlite3_stmt*& statement, const std::string& sql) {
    return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
}

int PrefsDatabase::ReadAll(std::vector<std::pair<std::string, PrefValue>>& rows) {
    int skipped = 0;
    std::string key;
    PrefValue value;
    int rc;
    while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
        if (ReadRow(select_, key, value)) {
            rows.emplace_back(std::move(key), std::move(value));
        } else {
            ++skipped;
        }
    }
    sqlite3_reset(select_);
    if (rc != SQLITE_DONE) {
        rows.clear();
        return rc;
    }
    if (skipped > 0) {
        Log::Warning("PlayerPrefs: skipped " + std::to_string(skipped) + " row(s) of unknown format in " +
                     file_.string() + " (left in the file until the key is written again)");
    }
    return SQLITE_OK;
}

bool PrefsDatabase::Commit(std::span<const PrefWrite> writes, int busyWaitMs) {
    error_.clear();
    if (!db_ || readOnly_) {
        error_ = db_ ? "opened read-only" : "not open";
        return false;
    }
    sqlite3_busy_timeout(db_, busyWaitMs);
    int rc = Step(begin_);
    if (rc != SQLITE_DONE) return FailCommit(rc);
    std::size_t i = 0;
    for (; i + kBatchRows <= writes.size(); i += kBatchRows) {
        for (int row = 0; row < kBatchRows; ++row) Bind(upsertBatch_, 3 * row + 1, writes[i + row]);
        rc = Step(upsertBatch_);
        if (rc != SQLITE_DONE) return FailCommit(rc);
    }
    for (; i < writes.size(); ++i) {
        Bind(upsert_, 1, writes[i]);
        rc = Step(upsert_);
        if (rc != SQLITE_DONE) return FailCommit(rc);
    }
    rc = Step(commit_);
    if (rc != SQLITE_DONE) return FailCommit(rc);
    return true;
}

bool PrefsDatabase::SetSync(Sync sync) {
    if (!db_ || readOnly_) return false;
    // Full leaves checkpoints to SQLite, which runs them inside a commit; Normal to the owner.
    const char* sql = sync == Sync::Full ? "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=1000"
                                         : "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0";
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsDatabase::Checkpoint() {
    error_.clear();
    if (!db_ || readOnly_) {
        error_ = db_ ? "opened read-only" : "not open";
        return false;
    }
    if (!wal_) return true;  // without a WAL every commit went to the file itself
    error_ = CheckpointWal(db_);
    return error_.empty();
}

std::string PrefsDatabase::CheckpointWal(sqlite3* db) {
    int walFrames = 0, copiedFrames = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copiedFrames);
    if (rc != SQLITE_OK) return std::string("checkpoint: ") + sqlite3_errmsg(db);
    if (walFrames < 0) return "checkpoint: the connection does not see the file in WAL mode";
    // A reader of an older state keeps the rest in the WAL, and may keep it unsynced.
    if (copiedFrames < walFrames)
        return "checkpoint copied " + std::to_string(copiedFrames) + " of " + std::to_string(walFrames) +
               " WAL frames; another connection holds the rest";
    return {};
}

void PrefsDatabase::Close() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &upsertBatch_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) {
        // Every statement is finalized, so this closes for real (and checkpoints the WAL).
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

std::filesystem::path PrefsDatabase::MoveAside(const std::filesystem::path& file, std::string& error) {
    static constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};
    std::error_code ec;
    std::string stem = ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::path target;
    for (int n = 0;; ++n) {
        target = WithSuffix(file, n == 0 ? stem : stem + "-" + std::to_string(n));
        bool taken = std::filesystem::exists(target, ec);
        for (auto suffix : kCompanions)
            taken = taken || std::filesystem::exists(WithSuffix(target, suffix), ec);
        if (!taken) break;
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A stale WAL left next to the fresh file would be replayed into it, so the companions must go too.
    for (auto suffix : kCompanions) {
        auto companion = WithSuffix(file, suffix);
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
        if (ec) {
            error = "moved " + file.string() + " to " + target.string() + " but not " + companion.string() +
                    ": " + ec.message();
            return {};
        }
    }
    return target;
}

PrefsDatabase::Status PrefsDatabase::Fail(int rc, std::string_view what) {
    error_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    Close();
    if (!existed_) return Status::Unavailable;
    switch (rc & 0xff) {
        // Causes outside the file's content: leave the file where it is.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
            return Status::Unavailable;
        default:
            return Status::Corrupt;
    }
}

int PrefsDatabase::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) error_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return rc;
}

bool PrefsDatabase::FailCommit(int rc) {
    if (error_.empty()) error_ = sqlite3_errstr(rc);
    // Some errors roll back by themselves, others (a busy COMMIT) leave the transaction open.
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);
    return false;
}

}  // namespace engine
