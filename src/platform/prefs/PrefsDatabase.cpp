#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/services/Log.h"

namespace engine {
namespace {

constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindText = 3;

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
                                          std::vector<std::pair<std::string, PrefValue>>& rows) {
    rows.clear();
    Status status = OpenChecked(file, sync, rows);
    if (status != Status::Ok) rows.clear();
    return status;
}

PrefsDatabase::Status PrefsDatabase::OpenChecked(const std::filesystem::path& file, Sync sync,
                                                 std::vector<std::pair<std::string, PrefValue>>& rows) {
    Close();
    error_.clear();
    file_ = file;
    std::error_code ec;
    auto fileStatus = std::filesystem::status(file, ec);
    existed_ = std::filesystem::exists(fileStatus);
    if (existed_ && !std::filesystem::is_regular_file(fileStatus)) {
        error_ = "not a regular file";
        return Status::Unavailable;
    }

    // The connection is used from the main thread only, so SQLite's own locking is skipped.
    int rc = sqlite3_open_v2(file.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    // Nothing may change the file until it is known to be good, or a file moved aside would not be
    // the one we found. A checkpoint on close would even delete its WAL, so that waits too.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // A small file: checking it on every start is cheap and catches damage before we trust it.
    std::string result;
    rc = QueryText(db_, "PRAGMA quick_check", result);
    if (rc != SQLITE_OK) return Fail(rc, "check");
    if (result != "ok") {
        error_ = "quick check: " + result;
        Close();
        return existed_ ? Status::Corrupt : Status::Unavailable;
    }
    rc = QueryText(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", result);
    if (rc != SQLITE_OK) return Fail(rc, "schema");
    if (result != "0") {
        rc = Prepare(select_, "SELECT key, kind, value FROM prefs");
        if (rc != SQLITE_OK) return Fail(rc, "unreadable table");
        rc = ReadAll(rows);
        if (rc != SQLITE_OK) return Fail(rc, "unreadable table");
        rc = Prepare(upsert_, UpsertSql(1));  // also proves `key` is the primary key
        if (rc != SQLITE_OK) return Fail(rc, "unreadable table");
    }

    rc = QueryText(db_, "PRAGMA journal_mode=WAL", result);
    if (rc != SQLITE_OK) return Fail(rc, "journal mode");
    if (result != "wal") {
        Log::Warning("PlayerPrefs: " + file.string() + " cannot use WAL (journal mode is '" + result +
                     "'); continuing without it");
    }
    rc = sqlite3_exec(db_, sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "synchronous");
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs("
                      "key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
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

bool PrefsDatabase::Commit(std::span<const PrefWrite> writes) {
    error_.clear();
    if (!db_) {
        error_ = "not open";
        return false;
    }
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

bool PrefsDatabase::IsReadOnly() const {
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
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
