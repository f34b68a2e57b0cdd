#include "platform/prefs/PlayerPrefs.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/prefs/PrefsDatabase.h"
#include "platform/prefs/PrefsSync.h"
#include "platform/services/Log.h"

namespace engine {

// The one writer of the change count the header reads inline.
struct PlayerPrefsRevision {
    static void Bump() { ++PlayerPrefs::revision_; }
};

namespace {

// A frame's commit only writes the WAL (NORMAL), which survives a killed process; PrefsSync makes it
// safe from a power cut within the sync interval, on its own thread. With FULL every frame that
// writes waited for the disk: about 0.3 ms for 10 writes, several ms on a busy disk.
constexpr PrefsDatabase::Sync kSync = PrefsDatabase::Sync::Normal;
constexpr std::chrono::milliseconds kSyncInterval{1000};

// A single write this large would fail every commit (SQLite's size limit) and hold back all the
// others queued with it, so it is refused at the door.
constexpr std::size_t kMaxBytes = 64u << 20;

// Closing is the last chance to save, so it waits a moment for another program (a backup, a
// database browser) to let go of the file. A frame never waits: it tries again at the next one.
// ZUNK_PREFS_BUSY_WAIT_MS shortens the wait for tests that run the game as a program.
int ProcessStartBusyWaitMs() {
    const char* text = std::getenv("ZUNK_PREFS_BUSY_WAIT_MS");
    if (!text || !*text) return PrefsDatabase::kDefaultBusyWaitMs;
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    if (*end != '\0' || ms < 0 || ms > 60000) return PrefsDatabase::kDefaultBusyWaitMs;
    return static_cast<int>(ms);
}

// Transparent, so reads look up a string_view without building a std::string. Deliberately not
// noexcept: libstdc++ then stores each node's hash, and a lookup never rehashes the keys it walks past.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
struct Entry {
    PrefValue value;
    bool pending = false;  // written since the last successful commit
};
using ValueMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

struct State {
    ValueMap values;
    // The pending entries, in no order. Nodes of an unordered_map never move, and keys are only
    // erased all at once (Open, ResetForTests), so the pointers stay valid.
    std::vector<ValueMap::value_type*> pending;
    PrefsDatabase db;
    std::filesystem::path file;
    int failedCommits = 0;
    bool writesLost = false;  // a close could not save them, and no commit has since
    std::string openProblem;
    std::vector<PrefWrite> batch;
    PrefsSync sync;
    int busyWaitMs = ProcessStartBusyWaitMs();
    std::chrono::milliseconds syncInterval = kSyncInterval;
};

State& S() {
    static State state;
    return state;
}

bool Same(std::int32_t a, std::int32_t b) {
    return a == b;
}
// Bitwise, so 0.0 and -0.0 differ and a NaN equals itself.
bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(const std::string& a, std::string_view b) {
    return a == b;
}

std::string Shown(std::string_view key) {
    constexpr std::size_t kShown = 64;
    return key.size() <= kShown ? std::string(key) : std::string(key.substr(0, kShown)) + "...";
}

template <class T, class V>
void Write(std::string_view key, const V& value) {
    State& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        const T* current = std::get_if<T>(&it->second.value);
        if (current && Same(*current, value)) return;
        it->second.value.template emplace<T>(value);
    } else {
        it = s.values.emplace(std::string(key), Entry{PrefValue(std::in_place_type<T>, value)}).first;
    }
    PlayerPrefsRevision::Bump();
    if (!it->second.pending) {
        it->second.pending = true;
        s.pending.push_back(&*it);
    }
}

bool Fits(std::string_view key, std::size_t valueBytes) {
    if (key.size() + valueBytes <= kMaxBytes) return true;
    Log::Error("PlayerPrefs: key '" + Shown(key) + "' with its value is " +
               std::to_string(key.size() + valueBytes) + " bytes, over the limit of " +
               std::to_string(kMaxBytes) + "; not stored");
    return false;
}

std::string SessionOnly() {
    return "; preferences will not be saved this session";
}

// Commits the queue; returns false (and keeps it) on failure.
bool Flush(State& s, bool closing) {
    s.batch.clear();
    s.batch.reserve(s.pending.size());
    for (const auto* entry : s.pending) s.batch.push_back({entry->first, &entry->second.value});
    // In key order the B-tree is walked front to back: about a third cheaper than hash order.
    std::sort(s.batch.begin(), s.batch.end(),
              [](const PrefWrite& a, const PrefWrite& b) { return a.key < b.key; });
    bool ok = s.db.Commit(s.batch, closing ? s.busyWaitMs : 0);
    s.batch.clear();
    std::string count = std::to_string(s.pending.size());
    if (ok) {
        if (s.failedCommits > 0) {
            Log::Info("PlayerPrefs: saved " + count + " preference writes to " + s.file.string() + " after " +
                      std::to_string(s.failedCommits) + " failed attempt(s)");
        }
        s.failedCommits = 0;
        s.writesLost = false;
        s.sync.Committed();
        for (auto* entry : s.pending) entry->second.pending = false;
        s.pending.clear();
        return true;
    }
    ++s.failedCommits;
    if (closing) {
        s.writesLost = true;
        Log::Error("PlayerPrefs: could not save " + count + " preference writes to " + s.file.string() +
                   " on close (" + s.db.LastError() + "); they are kept in memory only");
    } else if (s.failedCommits == 1) {
        // Once per run of failures: a full disk would otherwise log sixty errors a second.
        Log::Error("PlayerPrefs: could not save " + count + " preference writes to " + s.file.string() +
                   " (" + s.db.LastError() + "); keeping them to retry at the next frame");
    }
    return false;
}

// Without its sync thread (or a WAL for it to sync) the store falls back to syncing every commit.
void StartSync(State& s) {
    std::string error;
    if (s.db.InWal() && s.sync.Start(s.file, s.syncInterval, error)) return;
    if (!error.empty()) {
        Log::Warning("PlayerPrefs: " + s.file.string() + ": cannot sync in the background (" + error +
                     "); every frame that writes will wait for the disk");
    }
    s.db.SetSync(PrefsDatabase::Sync::Full);
}

void ReportSyncFailure(State& s) {
    std::string failure = s.sync.TakeFailure();
    if (!failure.empty()) {
        Log::Warning("PlayerPrefs: could not sync " + s.file.string() + " to disk (" + failure +
                     "); trying again");
    }
}

void OpenFile(State& s, std::vector<std::pair<std::string, PrefValue>>& rows) {
    const std::filesystem::path& file = s.file;
    auto fail = [&](std::string problem) {
        Log::Error("PlayerPrefs: " + problem + SessionOnly());
        s.openProblem = std::move(problem);
    };
    if (file.empty()) {
        // SQLite would open a private temporary file for "" and silently drop everything on close.
        fail("no preference file given");
        return;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            fail("cannot create the folder " + file.parent_path().string() + " for " + file.string() + " (" +
                 ec.message() + ")");
            return;
        }
    }
    auto status = s.db.Open(file, kSync, rows, s.busyWaitMs);
    if (status == PrefsDatabase::Status::Corrupt) {
        std::string reason = s.db.LastError();
        s.db.Close();
        std::string moveError;
        auto moved = PrefsDatabase::MoveAside(file, moveError);
        if (moved.empty()) {
            fail(file.string() + " is unreadable or corrupt (" + reason + ") and could not be moved aside (" +
                 moveError + ")");
            return;
        }
        Log::Error("PlayerPrefs: " + file.string() + " is unreadable or corrupt (" + reason +
                   "); moved it to " + moved.string() + " and starting with an empty store");
        status = s.db.Open(file, kSync, rows, s.busyWaitMs);
        if (status != PrefsDatabase::Status::Ok) {
            fail("cannot create a fresh " + file.string() + " (" + s.db.LastError() + ")");
            return;
        }
    }
    if (status != PrefsDatabase::Status::Ok) {
        fail("cannot open " + file.string() + " (" + s.db.LastError() + ")");
        return;
    }
    if (s.db.IsReadOnly()) {
        Log::Warning("PlayerPrefs: " + file.string() + " can only be read (" + s.db.ReadOnlyReason() +
                     "); changes made in this run will not be saved");
    }
    if (!s.db.IsReadOnly()) StartSync(s);
    Log::Info("PlayerPrefs: loaded " + std::to_string(rows.size()) + " keys from " + file.string());
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    Close();
    State& s = S();
    std::vector<std::pair<std::string, PrefValue>> carried;
    carried.reserve(s.pending.size());
    for (auto* entry : s.pending) carried.emplace_back(entry->first, std::move(entry->second.value));
    s.pending.clear();
    s.values.clear();
    s.file = file;
    s.failedCommits = 0;
    s.openProblem.clear();
    PlayerPrefsRevision::Bump();

    std::vector<std::pair<std::string, PrefValue>> rows;
    OpenFile(s, rows);
    s.values.reserve(rows.size() + carried.size());
    for (auto& [key, value] : rows) s.values.emplace(std::move(key), Entry{std::move(value)});
    if (!carried.empty()) {
        Log::Info("PlayerPrefs: " + std::to_string(carried.size()) +
                  " writes not yet saved are kept over the values in " + file.string());
        for (auto& [key, value] : carried) {
            auto it = s.values.insert_or_assign(std::move(key), Entry{std::move(value), true}).first;
            s.pending.push_back(&*it);
        }
    }
}

void PlayerPrefs::Close() {
    State& s = S();
    if (!s.db.IsOpen()) return;
    if (!s.pending.empty() && !s.db.IsReadOnly()) Flush(s, true);
    const bool synced = s.sync.running();
    s.sync.Stop();
    ReportSyncFailure(s);
    // The last sync is the closing thread's own, so the quit is safe from a power cut too.
    if (synced && !s.db.Checkpoint()) {
        Log::Warning("PlayerPrefs: could not sync " + s.file.string() + " to disk on close (" +
                     s.db.LastError() + ")");
    }
    s.db.Close();
}

bool PlayerPrefs::IsOpen() {
    return S().db.IsOpen();
}

bool PlayerPrefs::IsReadOnly() {
    return S().db.IsReadOnly();
}

const std::string& PlayerPrefs::OpenProblem() {
    return S().openProblem;
}

bool PlayerPrefs::WritesLost() {
    return S().writesLost;
}

void PlayerPrefs::CommitFrame() {
    State& s = S();
    // Without a file the queue waits for a later Open; a read-only file was announced at Open.
    if (s.pending.empty() || !s.db.IsOpen() || s.db.IsReadOnly()) return;
    Flush(s, false);
    ReportSyncFailure(s);
}

void PlayerPrefs::RequestSync() {
    S().sync.RequestSync();
}

bool PlayerPrefs::IsSynced() {
    return S().sync.Synced();
}

bool PlayerPrefs::WaitUntilSynced(std::chrono::milliseconds limit) {
    return S().sync.WaitUntilSynced(limit);
}

void PlayerPrefs::SetBusyWaitForTests(std::chrono::milliseconds wait) {
    S().busyWaitMs = static_cast<int>(wait.count());
}

void PlayerPrefs::SetSyncIntervalForTests(std::chrono::milliseconds interval) {
    S().syncInterval = interval;
}

std::size_t PlayerPrefs::PendingWrites() {
    return S().pending.size();
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    const ValueMap& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) return def;
    const std::int32_t* value = std::get_if<std::int32_t>(&it->second.value);
    return value ? *value : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    const ValueMap& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) return def;
    const float* value = std::get_if<float>(&it->second.value);
    return value ? *value : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    const ValueMap& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) return std::string(def);
    const std::string* value = std::get_if<std::string>(&it->second.value);
    return value ? *value : std::string(def);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    const ValueMap& values = S().values;
    return values.find(key) != values.end();
}

std::vector<PlayerPrefs::KeyValue> PlayerPrefs::AllValues() {
    std::vector<KeyValue> all;
    all.reserve(S().values.size());
    for (const auto& [key, entry] : S().values) all.push_back({key, entry.value});
    std::sort(all.begin(), all.end(), [](const KeyValue& a, const KeyValue& b) { return a.key < b.key; });
    return all;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (Fits(key, sizeof(std::int32_t))) Write<std::int32_t>(key, static_cast<std::int32_t>(value));
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (Fits(key, sizeof(float))) Write<float>(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (Fits(key, value.size())) Write<std::string>(key, value);
}

void PlayerPrefs::ResetForTests() {
    Close();
    State& s = S();
    PlayerPrefsRevision::Bump();
    s.values.clear();
    s.pending.clear();
    s.file.clear();
    s.failedCommits = 0;
    s.writesLost = false;
    s.openProblem.clear();
    s.busyWaitMs = ProcessStartBusyWaitMs();
    s.syncInterval = kSyncInterval;
}

}  // namespace engine
